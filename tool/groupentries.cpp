/*
 * Keeps one group folder's entries in list order in a std::set sorted by store::listOrderLess,
 * beside a hash of sizes, a count of entries starting with the checked mark and a byte total. This
 * lets put add an entry or change its size without reading the folder again. The flat name list
 * and the namesake index are both built on demand from the ordered set. names() rebuilds its list
 * after put flags it stale, and the index is built at the first matching call, then kept current
 * by put.
 */
#include "tool/groupentries.h"

#include "store/recordnames.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>

namespace tool {

bool GroupEntries::ListOrder::operator()(const QString &a, const QString &b) const
{
    return store::listOrderLess(a, b);
}

const QStringList &GroupEntries::names() const
{
    if (namesStale_) {
        names_ = QStringList(ordered_.cbegin(), ordered_.cend());
        namesStale_ = false;
    }
    return names_;
}

void GroupEntries::clear()
{
    ordered_.clear();
    names_.clear();
    namesStale_ = false;
    sizes_.clear();
    byNamePart_.clear();
    unmarked_.clear();
    indexed_ = false;
    marked_ = 0;
    bytes_ = 0;
}

void GroupEntries::load(const QString &folder)
{
    clear();
    const QStringList listed = store::ListGroupFolder(folder);
    const QByteArray base = QFile::encodeName(folder) + '/';
    QByteArray path;
    for (const QString &name : listed) {
        path = base + QFile::encodeName(name);
        // A file that stat cannot read is still listed, with size 0.
        struct stat st = {};
        put(name, ::stat(path.constData(), &st) == 0 ? qint64(st.st_size) : 0);
    }
}

void GroupEntries::index(const QString &name) const
{
    byNamePart_.emplace(store::namePart(name), name);
    // The mark character is dropped, so a number taken by either a "■" or a "□" entry counts as
    // taken.
    unmarked_.insert(name.mid(1));
}

void GroupEntries::ensureIndex() const
{
    if (indexed_)
        return;
    for (const QString &name : ordered_)
        index(name);
    indexed_ = true;
}

bool GroupEntries::put(const QString &name, qint64 size)
{
    const auto found = sizes_.find(name);
    if (found != sizes_.end()) {
        // For an existing name only the size difference reaches bytes_; the marked count and the
        // order stay as they were.
        bytes_ += size - found.value();
        found.value() = size;
        return false;
    }
    ordered_.insert(ordered_.end(), name); // names come in list order when a folder is read
    namesStale_ = true;
    sizes_.insert(name, size);
    if (indexed_)
        index(name);
    if (name.startsWith(store::kChecked))
        ++marked_;
    bytes_ += size;
    return true;
}

QStringList GroupEntries::matching(const QString &name1) const
{
    ensureIndex();
    QStringList out;
    // The pairs are sorted by name part, so every prefix match sits in one run starting at the
    // lower bound with an empty file name. The output is then sorted again into list order.
    for (auto it = byNamePart_.lower_bound({name1, QString()}); it != byNamePart_.end(); ++it) {
        if (!it->first.startsWith(name1))
            break;
        out.append(it->second);
    }
    std::sort(out.begin(), out.end(), store::listOrderLess);
    return out;
}

QString GroupEntries::newEntryName(const QString &name1) const
{
    const QString plain = QString(store::kChecked) + store::kNameGap + name1;
    const QStringList matches = matching(name1); // makes the index
    if (matches.isEmpty())
        return plain;
    for (int n = store::nextDuplicateNumber(matches.last());; ++n) {
        const QString candidate = store::numberedFileName(name1, n);
        if (!unmarked_.contains(candidate.mid(1)))
            return candidate;
    }
}

QString GroupEntries::summaryText() const
{
    return tool::summaryText(count(), marked_, bytes_);
}

QString summaryText(int count, int marked, qint64 bytes)
{
    QString unit = QStringLiteral("Bytes");
    qint64 s = bytes;
    // The value is divided only when it is strictly above 1024, with integer truncation. Example:
    // 1024 stays "1024Bytes", while 1536000 becomes 1500 KB and then 1 MB.
    if (s > 1024) {
        s /= 1024;
        unit = QStringLiteral("KB");
        if (s > 1024) {
            s /= 1024;
            unit = QStringLiteral("MB");
        }
    }
    return QStringLiteral("保存：") + QString::number(count) + QStringLiteral("件(■") + QString::number(marked) +
           QStringLiteral("件 □") + QString::number(count - marked) + QStringLiteral("件)") + QLatin1String("\r\n") +
           QStringLiteral("サイズ：") + QString::number(s) + unit;
}

} // namespace tool
