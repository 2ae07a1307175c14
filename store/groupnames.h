#pragma once
// The group names: "Tiv_Data/tivex.ini" (selected position, then one name per line) and the
// older "Tiv_Data/tiv.ini" (30 names and one more line), read once to take names over.
#include "store/textfile.h"

#include <QString>
#include <QStringList>

namespace store {

struct GroupList
{
    QStringList names;
    int selected = -1;
};

QString DefaultGroupName(int n);
inline const QString kPlaceholderGroupName = QStringLiteral("ｸﾞﾙｰﾌﾟ *");
// The warning for a tivex.ini that holds fewer than 30 names.
QString damagedGroupNamesText();

// The older file's names, repaired as the older programs did when it is short.
QStringList ReadLegacyGroupNames(const QString &dataRoot);
WriteResult SaveGroupNames(const QString &dataRoot, const GroupList &groups);

struct GroupLoad
{
    GroupList groups;
    bool damaged = false; // tivex.ini held fewer than 30 names
    WriteResult created;  // the write of a new tivex.ini, when one had to be made
};
// Builds the group list and the remembered selection from the files and the group folders. A
// damaged file is only reported here: the caller warns (damagedGroupNamesText) as it sees fit.
GroupLoad loadGroupList(const QString &dataRoot);

} // namespace store
