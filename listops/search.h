#pragma once
// The search box: a find-next over the shown list, and with "全グループ" over the following
// groups, for the next entry whose file name and file text contain the keyword.
#include "listops/sort.h"

#include <QString>

#include <functional>

namespace platform {
class Prompter;
class Desktop;
} // namespace platform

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
    QString keywordText; // what TextKensaku shows afterwards (ideographic spaces as blanks)
    // The search went through other groups (only with "全グループ"). The main window then
    // selects `group` in ComboG, which runs the group switch; `view` already holds that group's
    // FileG and, when the sorted view is on, its sorted view, and may be adopted as they are.
    bool movedGroups = false;
    int group = -1; // the group shown at the end: the found entry's, else the start group
    int index = -1; // Found: the position to select in that group's shown list
    QString entry;  // Found: the entry's file name
    GroupView view; // with movedGroups: the lists of `group` as the search read them
};

// Called once when a run reaches its end, before its closing message or its beep, with the
// outcome as it will be returned: the main window shows the group the run ends in (when it
// moved) and, for a match, restores the pointer and selects the entry there.
using SearchArrival = std::function<void(const SearchOutcome &)>;

// KeywordSearch. `current` is the current group's state (its shown list is searched as it
// stands), `selected` the selected position of the shown list (-1 for none), `groupCount` the
// number of entries of ComboG. Messages go through `prompter` (title "検索"), the beep through
// `desktop`. Nothing is selected or opened here: for Found the main window restores the
// pointer and selects `index` in `arrive` (which opens the entry and records it in the
// history), and puts the focus back into TextKensaku afterwards.
// An entry whose file cannot be read is searched by its file name alone.
SearchOutcome KeywordSearch(const GroupView &current, int selected, int groupCount, const QString &keyword,
                            bool allGroups, platform::Prompter &prompter, platform::Desktop &desktop,
                            const SearchArrival &arrive = {});

QString searchTitle();        // "検索"
QString searchFinishedText(); // "検索終了"

} // namespace listops
