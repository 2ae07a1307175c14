#include "platform/realdesktop.h"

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

} // namespace platform
