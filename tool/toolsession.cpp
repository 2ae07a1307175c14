/*
 * Finds where a tool session works and which groups it offers. systemPlaces gives the drive root,
 * the program folder and the application data folder. A ToolSession resolves its exchange folder
 * and data root from these and creates the data layout, adding a default legacy group file when
 * none exists. It then reads the group names and loads the selected group's entries. groupFolder,
 * refresh and selectGroup rely on resolveDataRoot having run first.
 */
#include "tool/toolsession.h"

#include "platform/folders.h"
#include "store/datafolder.h"
#include "store/groupnames.h"
#include "store/textfile.h"
#include "store/textforms.h"
#include "tool/toolmessages.h"

#include <QFileInfo>

namespace tool {

ToolPlaces systemPlaces()
{
    return ToolPlaces{platform::driveRoot(), platform::programFolder(), platform::applicationDataFolder()};
}

QStringList toolLegacyGroupNameLines()
{
    QStringList lines;
    // The legacy file holds the default names in group-number order followed by a line "0".
    for (int n = 0; n < store::kGroupCount; ++n)
        lines.append(store::DefaultGroupName(n));
    lines.append(QStringLiteral("0"));
    return lines;
}

GroupChoice readToolGroupNames(const QString &dataRoot)
{
    GroupChoice choice;
    const QString data = store::DataFolderPath(dataRoot);
    int remembered = 0;
    const auto lines = store::readTextLines(data + QLatin1String("/tivex.ini"));
    // The first line is the remembered selection and the rest are names by group number. A missing
    // or empty file falls back to the legacy group names.
    if (lines && !lines->isEmpty()) {
        remembered = store::wholeNumberOfText(lines->first());
        choice.names = lines->mid(1);
    } else {
        // The address book has not run on this folder yet: show what it will take over.
        choice.names = store::ReadLegacyGroupNames(dataRoot);
    }
    // Positions are group numbers: a short list is filled up so no default name lands on
    // another group's position.
    while (choice.names.size() < 30)
        choice.names.append(store::kPlaceholderGroupName);
    // Beyond group 29, groups are added only while their folders exist, stopping at the first
    // missing one. For example, folders 30 and 31 with no 32 give entries up to index 31; names
    // already read are kept.
    for (int n = 30; n < store::kGroupCount; ++n) {
        if (!QFileInfo(store::GroupFolderPath(dataRoot, n)).isDir())
            break;
        if (choice.names.size() <= n)
            choice.names.append(store::DefaultGroupName(n));
    }
    // A remembered number that is negative or past the list selects group 0.
    choice.selected = (remembered < 0 || remembered >= choice.names.size()) ? 0 : remembered;
    return choice;
}

void ToolSession::resolveExchangeFolder()
{
    exchangeFolder_ =
        store::ResolveExchangeFolder(places_.applicationDataFolder, places_.programFolder, places_.driveRoot);
}

void ToolSession::resolveDataRoot()
{
    dataRoot_ = store::ResolveDataRoot(places_.driveRoot);
}

bool ToolSession::ensureLayout(QString *failedPath)
{
    if (!store::EnsureDataLayout(dataRoot_, store::Layout::Tool, failedPath))
        return false;
    const QString legacy = store::DataFolderPath(dataRoot_) + QLatin1String("/tiv.ini");
    // The legacy file is written only when absent, so an existing one is kept. A failed write
    // reports that file's path in failedPath.
    if (!QFileInfo::exists(legacy) && !store::writeTextLines(legacy, toolLegacyGroupNameLines()).ok()) {
        if (failedPath)
            *failedPath = legacy;
        return false;
    }
    return true;
}

void ToolSession::loadGroups()
{
    groups_ = readToolGroupNames(dataRoot_);
}

QString ToolSession::manualPath() const
{
    return places_.programFolder + QLatin1Char('/') + kManualName;
}

QString ToolSession::templatePath() const
{
    return exchangeFolder_ + QLatin1Char('/') + kTemplateName;
}

QString ToolSession::currentGroupName() const
{
    // An index outside the list gives an empty name rather than an error.
    return current_ >= 0 && current_ < groups_.names.size() ? groups_.names[current_] : QString();
}

QString ToolSession::groupFolder() const
{
    return store::GroupFolderPath(dataRoot_, current_);
}

void ToolSession::selectGroup(int group)
{
    // A negative group becomes 0; there is no upper bound here. The entries are reloaded at once
    // from the new group folder.
    current_ = group < 0 ? 0 : group;
    refresh();
}

void ToolSession::refresh()
{
    entries_.load(groupFolder());
}

} // namespace tool
