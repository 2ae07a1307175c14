#pragma once
// The desktop as the programs see it: folders, the default handler, starting programs, the
// clipboard and the windows of the family's programs. A real implementation and a recording
// double stand behind it.
#include <QByteArray>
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

    // The windows of the family's programs, found by their exact title (window signals).
    // Whether such a window runs now.
    virtual bool windowExists(const QString &title) = 0;
    // Asks it to come to the front; true once it answered that it did.
    virtual bool bringWindowToFront(const QString &title) = 0;
    // Hands it a key signal text (code page 932 bytes, without the NUL) and waits until it has
    // run the action; false when no such window took it.
    virtual bool signalWindow(const QString &title, const QByteArray &text) = 0;
};

} // namespace platform
