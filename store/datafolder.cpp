/*
 * Works out where the program's data lives and creates the folders expected there. ResolveDataRoot
 * turns an optional pointer file in the drive root into a root to which "Tiv_Data" is appended
 * directly. The path helpers join by plain concatenation, and EnsureDataLayout creates folders one
 * level at a time, stopping at the first it cannot make.
 */
#include "store/datafolder.h"

#include "store/cp932.h"
#include "store/textfile.h"

#include <QDir>
#include <QFileInfo>

namespace store {
namespace {

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool makeFolder(const QString &path, QString *failedPath)
{
    // QDir::mkdir makes one level only; success is judged by checking again rather than by its
    // result.
    if (isFolder(path))
        return true;
    QDir().mkdir(path);
    if (isFolder(path))
        return true;
    if (failedPath)
        *failedPath = path;
    return false;
}

} // namespace

QString ResolveDataRoot(const QString &driveRoot)
{
    // driveRoot is joined without a separator, so it must end with '/'; with no readable file the
    // drive root is the root.
    const auto bytes = readFileBytes(driveRoot + QLatin1String("qzpath.txt"));
    if (!bytes)
        return driveRoot;
    const QStringList lines = splitLines(decodeCp932(*bytes));
    if (lines.isEmpty())
        return driveRoot;
    const QString &line = lines.first();
    // The first comma-separated field: /home/u/data,x gives /home/u/data, then trimmed and
    // unquoted.
    QString field = line.left(line.indexOf(QLatin1Char(',')) >= 0 ? line.indexOf(QLatin1Char(',')) : line.size());
    field = field.trimmed();
    if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
        field = field.mid(1, field.size() - 2);
    // Only an absolute folder is a root: a relative text would depend on where the program was
    // started from.
    for (const QString &text : {line, field}) {
        // The whole line is tried before its field, so a folder whose path contains a comma still
        // resolves.
        if (!QFileInfo(text).isAbsolute() || !isFolder(text))
            continue;
        if (text.endsWith(QLatin1Char('/')))
            return text;
        // A prefix such as /mnt/d/pre, where /mnt/d/preTiv_Data exists and /mnt/d/pre/Tiv_Data
        // does not, is kept without a slash.
        if (isFolder(text + QLatin1String("Tiv_Data")) && !isFolder(text + QLatin1String("/Tiv_Data")))
            return text;
        return text + QLatin1Char('/');
    }
    return driveRoot;
}

QString ResolveExchangeFolder(const QString &applicationDataFolder, const QString &programFolder,
                              const QString &driveRoot)
{
    QString base = applicationDataFolder;
    while (base.endsWith(QLatin1Char('/')) && base.size() > 1)
        base.chop(1);
    QString name = programFolder;
    while (name.endsWith(QLatin1Char('/')) && name.size() > 1)
        name.chop(1);
    // Only the last part is used: /opt/tool/ gives tool.
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    QString folder;
    if (base.isEmpty()) {
        folder = driveRoot + name;
    } else {
        folder = base + QLatin1Char('/') + name;
        // ~/.config itself may not exist yet on a fresh account.
        QDir().mkpath(base);
    }
    // A failed mkdir is not reported; the path is returned either way.
    if (!isFolder(folder))
        QDir().mkdir(folder);
    return folder;
}

QString DataFolderPath(const QString &dataRoot)
{
    return dataRoot + QLatin1String("Tiv_Data");
}

QString GroupFolderPath(const QString &dataRoot, int n)
{
    return dataRoot + QLatin1String("Tiv_Data/Gro") + QString::number(n);
}

bool EnsureDataLayout(const QString &dataRoot, Layout layout, QString *failedPath)
{
    const QString data = DataFolderPath(dataRoot);
    if (!makeFolder(data, failedPath))
        return false;
    removeStaleTemporaryFiles(data);
    for (int n = 0; n < kGroupCount; ++n)
        if (!makeFolder(GroupFolderPath(dataRoot, n), failedPath))
            return false;
    if (layout == Layout::Tool)
        return true;
    // Parents come before children, since makeFolder creates one level.
    for (const char *sub : {"Merovan_差出人縦", "Merovan_差出人横", "Brisova_納品元", "Brisova_納品元/はんこ",
                            "Pardeen・Holmira_口座番号", "Image"}) {
        if (!makeFolder(data + QLatin1Char('/') + QString::fromUtf8(sub), failedPath))
            return false;
    }
    return true;
}

} // namespace store
