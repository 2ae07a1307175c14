#pragma once
// Check marks: the first character of a record file name. Every change is a rename inside the
// current group folder that never replaces an existing file (a name whose twin under the other
// mark exists keeps its mark, without a message).
#include "listops/keyword.h"
#include "listops/sort.h"

#include <QString>

#include <vector>

namespace platform {
class Prompter;
}

namespace listops {

// One record file a mark change renamed, by its names in the group folder: whoever holds the
// old name (the editor's tie) follows it to the new one.
struct MarkRename
{
    QString from;
    QString to;
};

// ToggleCheck (double click on an entry of the shown list).
struct ToggleOutcome
{
    bool noSelection = false; // "チェックするデータを選択して下さい" was shown; nothing else
    bool missing = false;     // the file was gone: FileG re-read, nothing else
    bool renamed = false;
    QString newName; // the entry's name after the toggle (when renamed)
    // Give the shown list the focus and select this position (which opens the entry there);
    // -1: select nothing. Not set for noSelection and missing.
    int select = -1;
};
// `selected` is the selected position of the shown list (-1 for none). Re-reads view.fileG
// (the main window then updates the counts). In the sorted view the row changes in place. A
// rename the file system refuses leaves the entry as it was and is reported with one warning.
ToggleOutcome ToggleCheck(GroupView &view, int selected, platform::Prompter &prompter, const QString &caption);

// CheckAll ("すべてチェック") and InvertChecks ("すべてのチェックを入れ替え").
struct BulkMarkOutcome
{
    int renamed = 0;
    int failed = 0;                  // renames the file system refused (one warning was shown)
    std::vector<MarkRename> renames; // in list order
    // Always: ClearEditor at the start, then re-read list and counts, focus FileG; the sorted
    // view, when on, has been rebuilt in `view`.
};
// Both re-read view.fileG first and work on that list; names beginning with neither mark get
// "■" in place of their first character.
BulkMarkOutcome CheckAll(GroupView &view, platform::Prompter &prompter, const QString &caption);
BulkMarkOutcome InvertChecks(GroupView &view, platform::Prompter &prompter, const QString &caption);

// ConditionalCheck (the conditional check panel's "実行").
struct ConditionalOutcome
{
    bool emptyGroup = false; // "このグループには登録がありません" (title "条件チェック"); the panel stays
    int renamed = 0;
    int unreadable = 0;              // entries whose file could not be read: they keep their mark
    std::vector<MarkRename> renames; // in list order
    // Unless emptyGroup: view.fileG re-read and the sorted view rebuilt; hide the panel and
    // update the counts label.
};
// `keyword` is TextSearchCheck's text; it is normalized in place (ideographic spaces to
// blanks), which the box then shows. `position` is ComboSearchCheck's chosen position.
// Entries are taken from the shown list, for as many positions as FileG has entries.
ConditionalOutcome ConditionalCheck(GroupView &view, int position, QString &keyword, platform::Prompter &prompter);

// The mark ConditionalCheck gives an entry for its searched text.
QChar conditionalMark(const KeywordMatcher &matcher, QStringView searched);

// The messages of this part, for tests and callers.
QString noSelectionToCheckText(); // "チェックするデータを選択して下さい"
QString emptyGroupText();         // "このグループには登録がありません"
QString conditionalCheckTitle();  // "条件チェック"

} // namespace listops
