/*
 * Reads the group list under the data root and warns through the prompter when store reports the
 * file damaged. The groups are returned either way.
 */
#include "addressbook/groupload.h"

#include "platform/prompter.h"

namespace addressbook {

store::GroupList LoadGroupNames(const QString &dataRoot, platform::Prompter &prompter, const QString &caption)
{
    store::GroupLoad load = store::loadGroupList(dataRoot);
    if (load.damaged)
        prompter.message(platform::Prompter::Icon::Warning, caption, store::damagedGroupNamesText());
    return load.groups;
}

} // namespace addressbook
