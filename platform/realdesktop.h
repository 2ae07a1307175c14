/*
 * Declares the Desktop that acts on the real system. Its eight overrides open targets, start
 * programs, read and set the clipboard, beep, and find, raise or signal windows by title.
 */
#pragma once
#include "platform/desktop.h"

namespace platform {

class RealDesktop : public Desktop
{
public:
    bool openWithDefaultHandler(const QString &target) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    QString clipboardText() override;
    void setClipboardText(const QString &text) override;
    void beep() override;
    bool windowExists(const QString &title) override;
    bool bringWindowToFront(const QString &title) override;
    bool signalWindow(const QString &title, const QByteArray &text) override;
};

} // namespace platform
