/*
 * Builds the sorted view of a group. buildSortedRows reads each listed file with EntryReader,
 * turns one record field into a ten-character key, appends the separator and the file name, and
 * sorts the rows by ICU sort key, breaking ties by code units. BuildSortedView stores the result
 * in a GroupView, and rebuildSortedView repeats it with the stored choice. The rename and remove
 * helpers edit keyRows and names at the same row so that both lists stay parallel.
 */
#include "listops/sort.h"

#include "listops/searchreader.h"

#include "store/cp932.h"
#include "store/datafolder.h"
#include "store/record.h"
#include "store/recordlayout.h"
#include "store/recordnames.h"
#include "store/textfile.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace listops {

int sortItemField(int position)
{
    // Position 7, for example, gives Data1 + 2; positions below 0 or above 14 fall back to
    // IndexMark like position 0.
    switch (position) {
    case 0:
        return store::IndexMark;
    case 1:
        return store::PostalCode;
    case 2:
        return store::Address1;
    case 3:
        return store::Phone1;
    case 4:
        return store::Mail;
    default:
        if (position >= 5 && position <= 14)
            return store::Data1 + (position - 5);
        return store::IndexMark;
    }
}

QString SortKey(const QString &field, KeyKind kind)
{
    // Cuts the field to ten characters and pads it to exactly ten: with "12345", Text gives
    // "12345" plus five blanks and Number gives five blanks plus "12345"; an empty field gives ten
    // blanks.
    const QString head = field.left(10);
    const QString pad(10 - head.size(), QLatin1Char(' '));
    return kind == KeyKind::Number ? pad + head : head + pad;
}

QString keyKindCaption(KeyKind kind)
{
    return kind == KeyKind::Number ? QStringLiteral("数値") : QStringLiteral("文字列");
}

QString sortLabelText(const QString &itemText, const SortChoice &choice)
{
    QString text = QStringLiteral("並べ替え：") + itemText;
    if (keyKindEnabled(choice.item))
        text += QLatin1Char('(') + keyKindCaption(choice.kind) + QLatin1Char(')');
    return text;
}

void GroupView::reread()
{
    fileG = store::ListGroupFolder(store::GroupFolderPath(dataRoot, group));
}

struct SortCollator::Impl
{
    UCollator *collator = nullptr;
};

SortCollator::SortCollator() : d(new Impl)
{
    UErrorCode status = U_ZERO_ERROR;
    d->collator = ucol_open("ja", &status);
    // If the Japanese collator cannot be opened, the root locale is tried; if both fail, collator
    // stays null, every key is empty and rows are ordered by code units alone.
    if (U_FAILURE(status) || !d->collator) {
        status = U_ZERO_ERROR;
        d->collator = ucol_open("", &status);
    }
    if (d->collator) {
        // Case, width and kana kind are tertiary differences: secondary strength ignores them.
        ucol_setStrength(d->collator, UCOL_SECONDARY);
    }
}

const SortCollator &SortCollator::instance()
{
    static const SortCollator collator;
    return collator;
}

QByteArray SortCollator::sortKey(QStringView row) const
{
    if (!d->collator)
        return QByteArray();
    const auto *text = reinterpret_cast<const UChar *>(row.utf16());
    const int32_t length = int32_t(row.size());
    // ucol_getSortKey returns the full length it needs, terminating zero included, so a key longer
    // than the 64-byte first try is made again at exactly that size; truncate keeps the zero as
    // the last byte, which the strcmp comparisons need.
    QByteArray key(64, Qt::Uninitialized);
    int32_t needed =
        ucol_getSortKey(d->collator, text, length, reinterpret_cast<uint8_t *>(key.data()), int32_t(key.size()));
    if (needed > key.size()) {
        key.resize(needed);
        needed =
            ucol_getSortKey(d->collator, text, length, reinterpret_cast<uint8_t *>(key.data()), int32_t(key.size()));
    }
    key.truncate(needed);
    return key;
}

bool SortCollator::less(QStringView a, QStringView b) const
{
    const QByteArray ka = sortKey(a);
    const QByteArray kb = sortKey(b);
    const int c = std::strcmp(ka.constData(), kb.constData());
    // Rows with equal keys, such as ones that differ only in case or width, fall back to code
    // units so the order is total.
    if (c != 0)
        return c < 0;
    return a.compare(b, Qt::CaseSensitive) < 0;
}

namespace {

struct KeyedRow
{
    QByteArray key;
    QString row;
};

void sortKeyed(std::vector<KeyedRow> &rows)
{
    std::sort(rows.begin(), rows.end(), [](const KeyedRow &a, const KeyedRow &b) {
        const int c = std::strcmp(a.key.constData(), b.key.constData());
        if (c != 0)
            return c < 0;
        return QStringView(a.row).compare(QStringView(b.row), Qt::CaseSensitive) < 0;
    });
}

} // namespace

void sortKeyRows(QStringList &rows)
{
    const SortCollator &collator = SortCollator::instance();
    std::vector<KeyedRow> keyed;
    keyed.reserve(size_t(rows.size()));
    // Keys are computed once per row rather than on every comparison; the sorted rows are then
    // written back over rows in place.
    for (const QString &row : rows)
        keyed.push_back({collator.sortKey(row), row});
    sortKeyed(keyed);
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i] = keyed[size_t(i)].row;
}

SortedView buildSortedRows(const QString &dataRoot, int group, const QStringList &fileNames, const SortChoice &choice,
                           const SortProgress &progress)
{
    SortedView out;
    out.choice = choice;
    const qsizetype n = fileNames.size();
    if (n == 0)
        return out;
    const SortCollator &collator = SortCollator::instance();
    const int field = sortItemField(choice.item);
    const KeyKind kind = choice.effectiveKind();
    EntryReader reader(store::GroupFolderPath(dataRoot, group));
    std::vector<KeyedRow> keyed;
    keyed.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        const QString &name = fileNames[i];
        QString value;
        if (const auto bytes = reader.read(name))
            value = store::recordFieldOfText(store::decodeCp932(*bytes), field);
        // An unreadable file leaves value empty and keys as ten blanks; the key always has ten
        // characters and the separator one, so the name starts at kRowNameStart.
        QString row = SortKey(value, kind) + kKeySeparator + name;
        QByteArray key = collator.sortKey(row);
        keyed.push_back({std::move(key), std::move(row)});
        if (progress)
            progress(double(i) / double(n) * 2.0 / 3.0);
    }
    sortKeyed(keyed);
    out.keyRows.reserve(n);
    out.names.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        QString &row = keyed[size_t(i)].row;
        out.names.append(row.mid(kRowNameStart));
        out.keyRows.append(std::move(row));
        if (progress)
            progress(double(i) / double(n) / 3.0 + 2.0 / 3.0);
    }
    return out;
}

SortOutcome BuildSortedView(GroupView &view, const SortChoice &choice, const QString &itemText,
                            const SortProgress &progress)
{
    SortOutcome outcome;
    outcome.labelText = sortLabelText(itemText, choice);
    if (progress)
        progress(0.0);
    SortedView sorted = buildSortedRows(view.dataRoot, view.group, view.fileG, choice, progress);
    sorted.itemText = itemText;
    outcome.empty = view.fileG.isEmpty();
    view.sorted = std::move(sorted);
    return outcome;
}

void rebuildSortedView(GroupView &view)
{
    if (!view.sorted)
        return;
    // Copied first because BuildSortedView replaces view.sorted, which would leave references into
    // it dangling.
    const SortChoice choice = view.sorted->choice;
    const QString itemText = view.sorted->itemText;
    BuildSortedView(view, choice, itemText);
}

void ClearSortedView(GroupView &view)
{
    view.sorted.reset();
    view.reread();
}

void renameSortedRow(SortedView &sorted, int row, const QString &newName)
{
    if (row < 0 || row >= sorted.names.size())
        return;
    sorted.names[row] = newName;
    if (row < sorted.keyRows.size() && sorted.keyRows[row].size() > kRowNameStart && !newName.isEmpty())
        sorted.keyRows[row][kRowNameStart] = newName[0];
}

void removeSortedRow(SortedView &sorted, int row)
{
    if (row >= 0 && row < sorted.names.size())
        sorted.names.removeAt(row);
    if (row >= 0 && row < sorted.keyRows.size())
        sorted.keyRows.removeAt(row);
}

} // namespace listops
