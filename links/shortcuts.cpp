/*
 * Handles a click on a shortcut box in one of two ways. If the family's shortcut tool is present,
 * it is started with one argument. If not, a desktop entry is written to or deleted from the
 * desktop or applications folder. Written entries carry kOwnMark, and removal checks for that
 * mark, so a same-named file without it stays. applyDesktopEntry returns its errors as text for
 * the user, which ShortcutBoxClicked shows as a warning.
 */
#include "links/shortcuts.h"

#include "links/siblings.h"
#include "platform/desktop.h"
#include "platform/prompter.h"
#include "store/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>

namespace links {

namespace {

// Marks the entries this program wrote, so it never removes a file someone else put there.
const QString kOwnMark = QStringLiteral("X-Marbello-Shortcut=true");

// A path as the Exec key wants it: in double quotes, with \ " ` $ escaped, and % doubled.
QString quotedExec(const QString &path)
{
    // Each character is escaped in turn, and then every backslash is doubled, including those just
    // added: a$b%c becomes "a\\$b%%c".
    QString out;
    for (QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            out += QLatin1Char('%');
        out += c;
    }
    // A backslash in a desktop entry's value is itself escaped once more.
    out.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString desktopFolder()
{
    // xdg-user-dir may be missing, fail, run past 2 s or print a relative path, and each of these
    // falls back to Qt's desktop location.
    QProcess p;
    p.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("DESKTOP")});
    if (p.waitForFinished(2000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
        const QString dir = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        if (!dir.isEmpty() && QFileInfo(dir).isAbsolute())
            return dir;
    }
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace

QString shortcutToolArgument(int box, bool ticked, const QString &programPath)
{
    // Box 1 cleared gives "-2,Marbello," followed by the path.
    return (ticked ? QString() : QStringLiteral("-")) + QString::number(box + 1) + QStringLiteral(",Marbello,") +
           programPath;
}

ShortcutFolders userShortcutFolders()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as an unset one is.
    if (data.isEmpty() || !QFileInfo(data).isAbsolute())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return {data + QStringLiteral("/applications"), desktopFolder()};
}

QString desktopEntryFileName()
{
    return QStringLiteral("marbello-tivr.desktop");
}

QString desktopEntryText(const QString &programPath)
{
    // For /opt/marbello/tivr, Exec is "/opt/marbello/tivr" and Path is /opt/marbello, the folder
    // the program starts in.
    const QString folder = QFileInfo(programPath).absolutePath();
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.0\n"
                                  "Name=Marbello\n"
                                  "Name[ja]=Marbello 住所録\n"
                                  "Comment=住所録\n"
                                  "Categories=Office;ContactManagement;\n"
                                  "Terminal=false\n");
    text += QStringLiteral("Exec=") + quotedExec(programPath) + QLatin1Char('\n');
    text += QStringLiteral("Path=") + QString(folder).replace(QLatin1String("\\"), QLatin1String("\\\\")) +
            QLatin1Char('\n');
    text += kOwnMark + QLatin1Char('\n');
    return text;
}

QString applyDesktopEntry(int box, bool ticked, const QString &programPath, const ShortcutFolders &folders)
{
    // Box 0 is the desktop, and every other box value goes to the applications folder.
    const QString folder = box == 0 ? folders.desktop : folders.applications;
    if (folder.isEmpty())
        return QStringLiteral("ショートカットを置くフォルダが見つかりません。");
    const QString path = folder + QLatin1Char('/') + desktopEntryFileName();
    if (!ticked) {
        // Clearing a box whose entry is absent, unreadable or lacks the mark in its first 64 KiB
        // returns success and leaves the file alone.
        QFile existing(path);
        if (!existing.exists())
            return QString();
        // Only an entry of ours goes.
        if (!existing.open(QIODevice::ReadOnly) || !existing.read(64 * 1024).contains(kOwnMark.toUtf8()))
            return QString();
        existing.close();
        if (!QFile::remove(path))
            return store::writeErrorText(path, errno);
        return QString();
    }
    // The folder is created first, so the entry can be written where no folder exists yet.
    if (!QDir().mkpath(folder))
        return store::writeErrorText(folder, errno);
    // Desktop entries are UTF-8 text with LF ends.
    const int error = store::replaceFileSafely(path, desktopEntryText(programPath).toUtf8());
    // replaceFileSafely returns 0 or an error number, and a nonzero one becomes text for the user.
    if (error != 0)
        return store::writeErrorText(path, error);
    // The desktop starts only launchers that are executable.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Whether the permissions were set does not change the returned result.
    return QString();
}

void ShortcutBoxClicked(int box, bool ticked, const QString &programFolder, const QString &programPath,
                        platform::Desktop &desktop, platform::Prompter &prompter, const QString &caption,
                        const ShortcutFolders &folders)
{
    // With the tool present, the tool does all the work and nothing is reported back; only the
    // built-in path can show an error.
    if (siblingPresent(programFolder, shortcutTool())) {
        desktop.startProgram(siblingPath(programFolder, shortcutTool()),
                             {shortcutToolArgument(box, ticked, programPath)});
        return;
    }
    // The message names the failed action (create when ticked, remove when cleared), then CR LF,
    // then the reason from applyDesktopEntry.
    const QString error = applyDesktopEntry(box, ticked, programPath, folders);
    if (!error.isEmpty())
        prompter.message(platform::Prompter::Icon::Warning, caption,
                         (ticked ? QStringLiteral("ショートカットを作成できませんでした。")
                                 : QStringLiteral("ショートカットを削除できませんでした。")) +
                             QStringLiteral("\r\n") + error);
}

} // namespace links
