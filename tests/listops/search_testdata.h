#pragma once
// A small data folder for the list operation tests: record files written by the store's own
// writer into numbered groups.
#include "listops/sort.h"
#include "store/datafolder.h"
#include "store/record.h"
#include "store/recordnames.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <initializer_list>
#include <utility>

namespace listopstest {

inline store::AddressRecord record(const QString &name1,
                                   std::initializer_list<std::pair<store::RecordField, QString>> fields = {})
{
    store::AddressRecord r;
    r[store::Name1] = name1;
    for (const auto &[f, v] : fields)
        r[f] = v;
    return r;
}

class DataFolder
{
public:
    DataFolder() { store::EnsureDataLayout(dir.root()); }

    QString root() const { return dir.root(); }
    QString folder(int group) const { return store::GroupFolderPath(dir.root(), group); }

    // Writes a record under a whole file name (mark, two blanks, name part).
    void add(int group, const QString &fileName, const store::AddressRecord &r) const
    {
        store::WriteRecordFile(folder(group) + QLatin1Char('/') + fileName, r);
    }
    // A checked ("■") or unchecked entry named after its Name1.
    void addEntry(int group, const QString &name1, bool checked = false,
                  std::initializer_list<std::pair<store::RecordField, QString>> fields = {}) const
    {
        add(group, QString(checked ? store::kChecked : store::kUnchecked) + store::kNameGap + name1,
            record(name1, fields));
    }
    QStringList list(int group) const { return store::ListGroupFolder(folder(group)); }

    listops::GroupView view(int group) const
    {
        listops::GroupView v;
        v.dataRoot = dir.root();
        v.group = group;
        v.reread();
        return v;
    }

    testsupport::TempDir dir;
};

inline QString checked(const QString &name)
{
    return QString(store::kChecked) + store::kNameGap + name;
}
inline QString unchecked(const QString &name)
{
    return QString(store::kUnchecked) + store::kNameGap + name;
}

} // namespace listopstest
