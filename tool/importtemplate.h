#pragma once
// The empty import template: a CSV file holding only the header line.
#include "store/textfile.h"

#include <QString>

namespace platform {
class Prompter;
class Desktop;
} // namespace platform

namespace tool {

// Writes the template to path as a file the user names (store::writeUserFile). 0, or the errno
// value.
int writeImportTemplate(const QString &path);

// As the window does it: written into the exchange folder and opened with the default handler;
// no question and, when it works, no message. A failure is told in one message.
bool runImportTemplate(const QString &path, platform::Prompter &prompter, platform::Desktop &desktop);

} // namespace tool
