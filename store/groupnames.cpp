/*
 * Reads and writes the group names in Tiv_Data/tivex.ini, whose first line is the selected
 * position and each further line one name. loadGroupList makes that file when it is missing,
 * taking names over from the older tiv.ini or using defaults, and then reads it back. It then pads
 * the list to 30 names, adds default names for existing folders from Gro30 on, and cuts the list
 * at the first missing group folder.
 */
#include "store/groupnames.h"

#include "store/datafolder.h"
#include "store/textforms.h"

#include <QFileInfo>

namespace store {

QString DefaultGroupName(int n)
{
    return QStringLiteral("ｸﾞﾙｰﾌﾟ ") + QString::number(n);
}

QString damagedGroupNamesText()
{
    return QStringLiteral("グループ名称の保存ファイルが破損している可能性があります") + QLatin1String("\r\n") +
           QStringLiteral("グループ名称を再度設定し直して下さい");
}

// With 31 lines or more, the first 30 are the names. A 12-line file instead gives its first 10
// lines and then the defaults for groups 10 to 29, which is 30 names in all.
QStringList ReadLegacyGroupNames(const QString &dataRoot)
{
    const auto lines = readTextLines(DataFolderPath(dataRoot) + QLatin1String("/tiv.ini"));
    const QStringList got = lines ? *lines : QStringList();
    if (got.size() >= 31)
        return got.mid(0, 30);
    // A short file: at most 10 names are kept, then the defaults of groups 10 to 29 follow.
    QStringList names = got.mid(0, 10);
    for (int n = 10; n <= 29; ++n)
        names.append(DefaultGroupName(n));
    return names;
}

WriteResult SaveGroupNames(const QString &dataRoot, const GroupList &groups)
{
    QStringList lines;
    lines.reserve(groups.names.size() + 1);
    lines.append(QString::number(groups.selected));
    lines.append(groups.names);
    return writeTextLines(DataFolderPath(dataRoot) + QLatin1String("/tivex.ini"), lines, Lossy::Allow);
}

GroupLoad loadGroupList(const QString &dataRoot)
{
    GroupLoad load;
    const QString data = DataFolderPath(dataRoot);
    const QString current = data + QLatin1String("/tivex.ini");
    if (!QFileInfo::exists(current)) {
        GroupList fresh;
        if (QFileInfo::exists(data + QLatin1String("/tiv.ini"))) {
            fresh.names = ReadLegacyGroupNames(dataRoot);
        } else {
            for (int n = 0; n < kGroupCount; ++n)
                fresh.names.append(DefaultGroupName(n));
        }
        fresh.selected = -1;
        load.created = SaveGroupNames(dataRoot, fresh);
        // When the write fails, the names in memory are kept and the file is not read back, so
        // damaged stays false below.
        if (!load.created.ok()) {
            // The file could not be made; carry on with the names in memory.
            load.groups = fresh;
        }
    }
    GroupList &g = load.groups;
    int remembered = 0;
    if (load.created.ok()) {
        const auto lines = readTextLines(current);
        if (lines && !lines->isEmpty()) {
            remembered = wholeNumberOfText(lines->first());
            g.names = lines->mid(1);
        }
    }
    // damaged is set only when the file was read, but the list is padded to 30 names either way.
    if (g.names.size() < 30) {
        load.damaged = load.created.ok();
        while (g.names.size() < 30)
            g.names.append(kPlaceholderGroupName);
    }
    for (int n = 30; QFileInfo(GroupFolderPath(dataRoot, n)).isDir(); ++n)
        if (g.names.size() <= n)
            g.names.append(DefaultGroupName(n));
    // Every group from 1 on needs its Gro folder. At the first missing one the list ends there and
    // the selection resets: if Gro5 is missing, names 0 to 4 are kept. Group 0 is never cut.
    if (g.names.size() >= 2) {
        for (int i = 1; i < g.names.size(); ++i) {
            if (!QFileInfo(GroupFolderPath(dataRoot, i)).isDir()) {
                g.names.erase(g.names.begin() + i, g.names.end());
                remembered = 0;
                break;
            }
        }
    }
    // A remembered position outside the list, such as the -1 saved for a new file, selects group
    // 0.
    if (remembered < 0 || remembered >= g.names.size())
        remembered = 0;
    g.selected = remembered;
    return load;
}

} // namespace store
