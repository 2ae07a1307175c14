/*
 * Takes a per-user lock named after the window caption. A later start with "vapp5" sends Shift+F12
 * to the copy already running, found by that same caption, and then returns no lock.
 */
#include "addressbook/singlecopy.h"

#include "addressbook/addressbook.h"
#include "links/keysignal.h"
#include "platform/singleinstance.h"
#include "platform/windowsignal.h"

#include <QElapsedTimer>
#include <QThread>

namespace addressbook {

std::unique_ptr<platform::SingleInstance> claimSingleCopy(const QStringList &arguments)
{
    auto single = std::make_unique<platform::SingleInstance>(platform::windowKey(kCaption));
    if (single->isFirst())
        return single;
    if (isVapp5Argument(arguments)) {
        // The first copy may hold the lock before its window listens: keep trying a little.
        QElapsedTimer clock;
        clock.start();
        const QByteArray text = links::keySignalText({links::kKeyF12, links::kShift});
        // Retries every 100 ms only while no window answers, for at most kHandOverWaitMs; any
        // other result ends the loop at once.
        while (platform::sendWindowSignal(kCaption, text) == platform::SignalResult::NoWindow &&
               clock.elapsed() < kHandOverWaitMs)
            QThread::msleep(100);
    }
    return nullptr;
}

} // namespace addressbook
