#pragma once
// The sorted view: the shown entries of a group ordered by one field, and the state of the
// group's lists that every list operation works on.
//
// The key list (ListTmp) holds one row per entry: the ten-character SortKey, "●", then the
// entry's file name, kept in the Japanese locale's case-insensitive order (ICU's "ja" collator
// at secondary strength, whole rows compared; rows that the collator finds equal are ordered by
// their UTF-16 code units, so the order never depends on insertion). The visible sorted list
// (ListNarabi) holds the file names of those rows in the same order.
//
// Entries are read straight from their record files; nothing is opened in the editor.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace listops {

// OptionNarabi: how a data field is keyed.
enum class KeyKind { Number = 0, Text = 1 };

// Entries of the sort item list (ComboNarabi): 0 Index, 1 郵便番号, 2 住所, 3 電話,
// 4 メールアドレス, 5 to 14 the data fields 1 to 10.
inline constexpr int kSortItemCount = 15;

// The record field each sort item position takes (store::RecordField).
int sortItemField(int position);
// Whether the key kind buttons apply: only for the data fields, positions above 4.
inline bool keyKindEnabled(int position)
{
    return position > 4;
}

struct SortChoice
{
    int item = 0;                   // chosen position of ComboNarabi
    KeyKind kind = KeyKind::Number; // selected OptionNarabi (used for items above 4)
    // The key kind actually used: items 0 to 4 are always keyed as text.
    KeyKind effectiveKind() const { return keyKindEnabled(item) ? kind : KeyKind::Text; }
};

// SortKey: exactly ten characters. Text: the field's first ten characters, blanks added on the
// right. Number: the same, blanks added on the left (no conversion to a number).
QString SortKey(const QString &field, KeyKind kind);

inline const QString kKeySeparator = QStringLiteral("●");
// A key list row: key + "●" + file name; the file name starts at index 11.
inline constexpr int kRowNameStart = 11;

// LabelNarabi's caption: "並べ替え：" + the item's text, and for items above 4 "(数値)" or
// "(文字列)".
QString sortLabelText(const QString &itemText, const SortChoice &choice);
QString keyKindCaption(KeyKind kind); // "数値" / "文字列"

// LabelInfo is drawn blue while the sorted view is on, teal while it is off (0xRRGGBB).
inline constexpr unsigned kLabelInfoSortedRgb = 0x0000FF;
inline constexpr unsigned kLabelInfoPlainRgb = 0x008080;

// ListTmp and ListNarabi of one sorted view; row i of both belongs to the same entry.
struct SortedView
{
    SortChoice choice;
    QString itemText;    // ComboNarabi's text when built, for LabelNarabi
    QStringList keyRows; // ListTmp
    QStringList names;   // ListNarabi
};

// The lists of the current group as the main window shows them.
struct GroupView
{
    QString dataRoot;
    int group = 0;
    QStringList fileG;                // FileG as last read from the group folder
    std::optional<SortedView> sorted; // present while the sorted view is on
    // ListNarabi while the sorted view is on, otherwise FileG.
    const QStringList &shown() const { return sorted ? sorted->names : fileG; }
    bool sortedOn() const { return sorted.has_value(); }
    // RefreshCounts' re-read: FileG from the folder.
    void reread();
};

// The comparison of the key list: the collator's sort keys, then code units.
class SortCollator
{
public:
    static const SortCollator &instance();
    // The collator's sort key of a row (bytes ending in 0).
    QByteArray sortKey(QStringView row) const;
    bool less(QStringView a, QStringView b) const;

private:
    SortCollator();
    struct Impl;
    Impl *d;
};

// Sorts rows into key list order.
void sortKeyRows(QStringList &rows);

// Progress of a build as a fraction of the bar's full width: the first two thirds while the
// entries are read, the last third while ListNarabi is filled.
using SortProgress = std::function<void(double fraction)>;

struct SortOutcome
{
    QString labelText;                          // LabelNarabi's caption; show LabelNarabi, draw LabelInfo blue
    bool empty = false;                         // the group has no entries: the view is on and empty; the panel stays
                                                // open and the editor is not touched
    bool clearEditor() const { return !empty; } // ClearEditor, then focus ListNarabi
    bool hidePanel() const { return !empty; }   // hide PictureGSubMenu(4)
};

// BuildSortedView: orders view.fileG (as it stands) by the chosen item and turns the sorted view
// on (view.sorted). Unreadable files key as an empty field. The history is not touched.
SortOutcome BuildSortedView(GroupView &view, const SortChoice &choice, const QString &itemText,
                            const SortProgress &progress = {});
// Rebuilds an active sorted view for the group's current FileG with its own choice; does
// nothing while the view is off.
void rebuildSortedView(GroupView &view);
// The sorted view of any group's entries, without touching a GroupView (used by the search
// when it moves through other groups).
SortedView buildSortedRows(const QString &dataRoot, int group, const QStringList &fileNames, const SortChoice &choice,
                           const SortProgress &progress = {});

// ClearSortedView: turns the view off and re-reads FileG. The main window hides ListNarabi and
// LabelNarabi, draws LabelInfo teal, updates the counts and hides the panel. (The old rows are
// simply dropped; they are rebuilt from scratch by the next BuildSortedView.)
void ClearSortedView(GroupView &view);

// A toggled entry at row `row` of the sorted view takes its new name in place: the ListNarabi
// row and the mark at index 11 of the ListTmp row. The rows do not move.
void renameSortedRow(SortedView &sorted, int row, const QString &newName);
// A deleted entry leaves both lists at row `row`.
void removeSortedRow(SortedView &sorted, int row);
// The row to select after the entry at `deletedRow` was removed from a list that now has
// `remaining` rows: the same row, or the one before it when the last was deleted; -1 when the
// list is empty.
inline int rowAfterDelete(int deletedRow, int remaining)
{
    return remaining <= 0 ? -1 : (deletedRow < remaining ? deletedRow : remaining - 1);
}

} // namespace listops
