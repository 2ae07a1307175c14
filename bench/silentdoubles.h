#pragma once
// A prompter that answers every message with OK and a desktop that does nothing, for the
// benchmarks that run operations which may speak or beep.
#include "platform/desktop.h"
#include "platform/prompter.h"

namespace benchdata {

class SilentPrompter : public platform::Prompter
{
public:
    Answer message(Icon, const QString &, const QString &, Buttons) override
    {
        ++messages;
        return Answer::Ok;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    int messages = 0;
};

class SilentDesktop : public platform::Desktop
{
public:
    bool openWithDefaultHandler(const QString &) override { return false; }
    bool startProgram(const QString &, const QStringList &) override { return false; }
    QString clipboardText() override { return {}; }
    void setClipboardText(const QString &) override {}
    void beep() override {}
    bool windowExists(const QString &) override { return false; }
    bool bringWindowToFront(const QString &) override { return false; }
    bool signalWindow(const QString &, const QByteArray &) override { return false; }
};

} // namespace benchdata
