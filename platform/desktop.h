#pragma once
// The desktop as the programs see it: folders, the default handler, starting programs and the
// clipboard. A real implementation and a recording double stand behind it.
#include <QString>
#include <QStringList>

namespace platform {

class Desktop
{
public:
    virtual ~Desktop() = default;

    // Opens a web address, a "mailto:" address or a local file with the desktop's default
    // handler, without waiting. False when no handler could be started.
    virtual bool openWithDefaultHandler(const QString &target) = 0;
    // Starts a program detached. False when it could not be started.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
    virtual QString clipboardText() = 0;
    virtual void setClipboardText(const QString &text) = 0;
    virtual void beep() = 0;
};

} // namespace platform
