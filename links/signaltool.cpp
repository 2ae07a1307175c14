// marbello-signal TITLE TEXT [--front]: sends TEXT (a key signal such as "123_1") to the window
// whose title is exactly TITLE, in code page 932 with its NUL, and waits up to five seconds for
// the window to handle it. With --front instead of TEXT, asks the window to come to the front.
//
// Exit status: 0 handled, 1 no such window, 2 refused, 3 no answer in time, 64 wrong usage.
#include "platform/windowsignal.h"
#include "store/cp932.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        std::fputs("usage: marbello-signal TITLE TEXT\n       marbello-signal TITLE --front\n", stderr);
        return 64;
    }
    platform::SignalResult result;
    if (args[1] == QLatin1String("--front")) {
        result = platform::bringWindowToFront(args[0]);
    } else {
        const store::Cp932Encoded text = store::encodeCp932(args[1]);
        if (!text.ok()) {
            std::fputs("marbello-signal: the text holds characters code page 932 cannot hold\n", stderr);
            return 64;
        }
        result = platform::sendWindowSignal(args[0], text.bytes);
    }
    switch (result) {
    case platform::SignalResult::Handled:
        return 0;
    case platform::SignalResult::NoWindow:
        std::fputs("marbello-signal: no window with this title\n", stderr);
        return 1;
    case platform::SignalResult::Refused:
        std::fputs("marbello-signal: the window refused the signal\n", stderr);
        return 2;
    case platform::SignalResult::NoAnswer:
        std::fputs("marbello-signal: the window did not answer in time\n", stderr);
        return 3;
    }
    return 3;
}
