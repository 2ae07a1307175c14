#include "platform/sessionclose.h"

#include "platform/sessionend.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QWidget>

namespace platform {

void closeOnSessionEnd(QWidget &window)
{
    QPointer<QWidget> target(&window);
    // Closed once, whichever of the signal, the session manager or the end of the event loop
    // comes first; a window already closed by the user is left alone.
    auto close = [target] {
        if (target && target->isVisible())
            target->close();
    };
    installSessionEndSignals(close);
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QObject::connect(
            gui, &QGuiApplication::commitDataRequest, &window, [close](QSessionManager &) { close(); },
            Qt::DirectConnection);
        QObject::connect(gui, &QCoreApplication::aboutToQuit, &window, close);
    }
}

} // namespace platform
