#pragma once
// tivr's start-up read of the group names. store/ only reports a damaged tivex.ini; the warning
// is the address book's to show, at the moment the names are read.
#include "store/groupnames.h"

#include <QString>

namespace platform {
class Prompter;
}

namespace addressbook {

// The group list and the remembered selection (store::loadGroupList), and the damaged-file
// warning shown through the prompter with the given title.
store::GroupList LoadGroupNames(const QString &dataRoot, platform::Prompter &prompter, const QString &caption);

} // namespace addressbook
