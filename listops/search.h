#pragma once
// The search box: a find-next over the shown list, and with "全グループ" over the following
// groups, for the next entry whose file name and file text contain the keyword.
#include "listops/sort.h"

#include <QString>

namespace platform { class Prompter; class Desktop; }

namespace listops {

struct SearchOutcome
{
    enum class Status {
        NoKeyword,  // the box was empty: nothing happened
        Found,      // an entry matched (the beep has sounded)
        Finished,   // "検索終了" was shown: back at the start without a match
        EmptyGroup, // "このグループには登録がありません" was shown
    };
    Status status = Status::NoKeyword;
    QString keywordText;   // what TextKensaku shows afterwards (ideographic spaces as blanks)
    // The search went through other groups (only with "全グループ"). The main window then
    // selects `group` in ComboG, which runs the group switch; `view` already holds that group's
    // FileG and, when the sorted view is on, its sorted view, and may be adopted as they are.
    bool movedGroups = false;
    int group = -1;        // the group shown at the end: the found entry's, else the start group
    int index = -1;        // Found: the position to select in that group's shown list
    QString entry;         // Found: the entry's file name
    GroupView view;        // with movedGroups: the lists of `group` as the search read them
};

// KeywordSearch. `current` is the current group's state (its shown list is searched as it
// stands), `selected` the selected position of the shown list (-1 for none), `groupCount` the
// number of entries of ComboG. Messages go through `prompter` (title "検索"), the beep through
// `desktop`. Nothing is selected or opened here: for Found the main window restores the
// pointer, selects `index` (which opens the entry and records it in the history) and puts the
// focus back into TextKensaku.
// An entry whose file cannot be read is searched by its file name alone.
SearchOutcome KeywordSearch(const GroupView &current, int selected, int groupCount, const QString &keyword,
                            bool allGroups, platform::Prompter &prompter, platform::Desktop &desktop);

QString searchTitle();          // "検索"
QString searchFinishedText();   // "検索終了"

} // namespace listops
