#pragma once
// Test double for Desktop: remembers what was opened, started and signalled, keeps its own
// clipboard, and pretends the windows named in `windows` run.
#include "platform/desktop.h"

#include <functional>
#include <set>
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
        if (onStart)
            onStart(program, arguments);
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

    bool windowExists(const QString &title) override { return windows.count(title) > 0; }
    bool bringWindowToFront(const QString &title) override
    {
        fronted.push_back(title);
        return windows.count(title) > 0;
    }
    bool signalWindow(const QString &title, const QByteArray &text) override
    {
        signalled.push_back(title + QLatin1Char(' ') + QString::fromLatin1(text));
        if (onSignal)
            onSignal(title, text);
        return windows.count(title) > 0;
    }

    std::vector<QString> opened;
    std::vector<QString> started;
    QString clipboard;
    int beeps = 0;
    // Runs as the beep sounds: a test can look at the program's state at that moment.
    std::function<void()> onBeep;
    // Runs as a program is started (a test can let its window appear).
    std::function<void(const QString &program, const QStringList &arguments)> onStart;
    // Runs as a window is signalled.
    std::function<void(const QString &title, const QByteArray &text)> onSignal;
    std::set<QString> windows;      // the titles of the windows that run
    std::vector<QString> fronted;   // titles asked to come to the front
    std::vector<QString> signalled; // title, blank, signal text
    bool openSucceeds = true;
    bool startSucceeds = true;
};

} // namespace platform::testing
