/*
 * Finds the program's own folder and the user's folders, reading the XDG variables where set and
 * falling back to the home folder or temporary folder otherwise.
 */
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString programFolder()
{
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    return QFileInfo(exe).absolutePath();
}

QString driveRoot()
{
    QString home = QDir::homePath();
    // homePath gives "/home/u" with no slash, so one is added, making "/home/u/".
    if (!home.endsWith(QLatin1Char('/')))
        home += QLatin1Char('/');
    return home;
}

QString applicationDataFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored.
    if (!xdg.isEmpty() && QFileInfo(xdg).isAbsolute())
        return QDir::cleanPath(xdg);
    return QDir::homePath() + QLatin1String("/.config");
}

QString runtimeFolder()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QDir::tempPath();
    // The user id keeps users apart: uid 1000 gives "marbello-1000".
    const QString folder = base + QLatin1String("/marbello-") + QString::number(getuid());
    const QByteArray native = QFile::encodeName(folder);
    ::mkdir(native.constData(), 0700);
    // Someone else's folder of this name, or one readable by others, is not ours to trust.
    struct stat st = {};
    // lstat does not follow links, so a link of this name fails S_ISDIR and an empty string comes
    // back.
    if (::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid()) {
        if ((st.st_mode & 0077) != 0)
            ::chmod(native.constData(), 0700);
        return folder;
    }
    return QString();
}

} // namespace platform
