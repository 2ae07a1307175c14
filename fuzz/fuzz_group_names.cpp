// The group names files: the first byte chooses tivex.ini or the older tiv.ini, the rest is its
// content. Whatever the file holds, the list has one name per group and a selection in range.
#include "fuzz/fuzzinput.h"
#include "store/datafolder.h"
#include "store/groupnames.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QString root = fuzzing::scratchFolder() + QStringLiteral("/root/");
    static const bool made = QDir().mkpath(root) && store::EnsureDataLayout(root);
    if (!made)
        std::abort();
    const QString data_ = store::DataFolderPath(root);
    QFile::remove(data_ + QStringLiteral("/tivex.ini"));
    QFile::remove(data_ + QStringLiteral("/tiv.ini"));
    const QString name = (data[0] & 1) ? QStringLiteral("/tiv.ini") : QStringLiteral("/tivex.ini");
    fuzzing::writeScratch(QStringLiteral("root/Tiv_Data") + name, fuzzing::bytesOf(data + 1, size - 1));
    (void)store::ReadLegacyGroupNames(root);
    const store::GroupLoad load = store::loadGroupList(root);
    if (load.groups.names.size() != store::kGroupCount)
        std::abort();
    if (load.groups.selected < -1 || load.groups.selected >= store::kGroupCount) // -1: none was selected
        std::abort();
    return 0;
}
