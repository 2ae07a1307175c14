#include "tool/importtemplate.h"

#include "platform/desktop.h"
#include "platform/prompter.h"
#include "tool/csvlayout.h"
#include "tool/toolmessages.h"

namespace tool {

store::WriteResult writeImportTemplate(const QString &path)
{
    return store::writeTextLines(path, {csvHeaderLine()});
}

bool runImportTemplate(const QString &path, platform::Prompter &prompter, platform::Desktop &desktop)
{
    const store::WriteResult written = writeImportTemplate(path);
    if (!written.ok()) {
        prompter.message(platform::Prompter::Icon::Warning, kCaption, written.error);
        return false;
    }
    desktop.openWithDefaultHandler(path);
    return true;
}

} // namespace tool
