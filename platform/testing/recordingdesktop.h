#pragma once
// Test double for Desktop: remembers what was opened and started, and keeps its own clipboard.
#include "platform/desktop.h"

#include <functional>
#include <vector>

namespace platform::testing {

class RecordingDesktop : public Desktop
{
public:
    bool openWithDefaultHandler(const QString &target) override
    {
        opened.push_back(target);
        return openSucceeds;
    }
    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        started.push_back(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
        return startSucceeds;
    }
    QString clipboardText() override { return clipboard; }
    void setClipboardText(const QString &text) override { clipboard = text; }
    void beep() override
    {
        if (onBeep)
            onBeep();
        ++beeps;
    }

    std::vector<QString> opened;
    std::vector<QString> started;
    QString clipboard;
    int beeps = 0;
    // Runs as the beep sounds: a test can look at the program's state at that moment.
    std::function<void()> onBeep;
    bool openSucceeds = true;
    bool startSucceeds = true;
};

} // namespace platform::testing
