/*
 * Writes the import template, which is the CSV header line plus a CR LF encoded as code page 932,
 * and on the window's path opens it or reports a failed write in one warning.
 */
#include "tool/importtemplate.h"

#include "platform/desktop.h"
#include "platform/prompter.h"
#include "store/cp932.h"
#include "tool/csvlayout.h"
#include "tool/toolmessages.h"

namespace tool {

int writeImportTemplate(const QString &path)
{
    return store::writeUserFile(path, store::encodeCp932(QString(csvHeaderLine() + kCrLf)).bytes);
}

bool runImportTemplate(const QString &path, platform::Prompter &prompter, platform::Desktop &desktop)
{
    // A nonzero errno value from the write ends the run before anything is opened.
    if (const int err = writeImportTemplate(path)) {
        prompter.message(platform::Prompter::Icon::Warning, kCaption, store::writeErrorText(path, err));
        return false;
    }
    desktop.openWithDefaultHandler(path);
    return true;
}

} // namespace tool
