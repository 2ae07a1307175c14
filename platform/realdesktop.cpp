/*
 * Implements the desktop interface with Qt calls for opening targets, starting programs, the
 * clipboard and the beep, and with the window-signal functions for the family's windows.
 */
#include "platform/realdesktop.h"

#include "platform/windowsignal.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

bool RealDesktop::openWithDefaultHandler(const QString &target)
{
    // A local path is handed over as a file URL; web and mailto addresses as they are.
    QUrl url;
    if (QFileInfo(target).isAbsolute() && !target.contains(QLatin1String("://")))
        url = QUrl::fromLocalFile(target);
    else
        url = QUrl(target, QUrl::TolerantMode);
    return QDesktopServices::openUrl(url);
}

bool RealDesktop::startProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

QString RealDesktop::clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void RealDesktop::setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

void RealDesktop::beep()
{
    QApplication::beep();
}

bool RealDesktop::windowExists(const QString &title)
{
    return windowListening(title);
}

bool RealDesktop::bringWindowToFront(const QString &title)
{
    // Any result other than Handled gives false.
    return platform::bringWindowToFront(title) == SignalResult::Handled;
}

bool RealDesktop::signalWindow(const QString &title, const QByteArray &text)
{
    return sendWindowSignal(title, text) == SignalResult::Handled;
}

} // namespace platform
