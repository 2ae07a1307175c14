#pragma once
// The history (ComboRireki): the entries opened during this run, newest on top, across groups.
// A line is the name part of the entry's file name (without mark), three blanks, "[", the
// group position, ":", the group's name when the line was made, "]". Opening a line uses the
// position and finds the entry under either mark.
#include "listops/sort.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {
class Prompter;
}

namespace listops {

inline const QString kHistorySeparator = QStringLiteral("   [");

// HistoryEntry: the line for a record file name in a group.
QString HistoryEntry(const QString &fileName, int group, const QString &groupName);

struct HistoryTarget
{
    int group = -1;
    QString namePart;
};
// The name part and group position of a line: split at the first "   [", the position is the
// leading decimal number after it, up to the first ":". nullopt when the separator is missing
// or the position is not one of the groupCount groups.
std::optional<HistoryTarget> parseHistoryLine(const QString &line, int groupCount);

class History
{
public:
    // The lines, top first (ComboRireki's entries; the top one is selected).
    const QStringList &lines() const { return lines_; }
    QString top() const { return lines_.isEmpty() ? QString() : lines_.first(); }

    // AddHistory: removes every line equal to the entry's line; unless removeOnly, puts it on
    // top. Returns the line. The main window shows the top line selected without running
    // OpenHistoryEntry: the entry it names is the one just opened.
    QString AddHistory(const QString &fileName, int group, const QString &groupName, bool removeOnly);
    // A line received from a sibling program goes on top as it is; equal lines stay.
    void insertReceived(const QString &line);

private:
    QStringList lines_;
};

struct HistoryOpen
{
    enum class Status {
        NoLine,    // no line was chosen: nothing happened
        Refused,   // the not-found message was shown; nothing else happened
        NotFound,  // the group was shown, then the not-found message; the line stays
        NotListed, // the file exists but the shown list does not hold it: nothing more
        Found,     // select `index` in the shown list (which opens the entry)
    };
    Status status = Status::NoLine;
    int group = -1;
    QString fileName; // the file found, checked one first
    int index = -1;
};

// The main window's part of opening a line: select `group` in ComboG (running the group switch
// when it is not the current group) and return the lists then shown.
using ShowGroup = std::function<const GroupView &(int group)>;

// OpenHistoryEntry for the chosen line (empty: no line chosen). Messages go through `prompter`
// with the title "履歴".
HistoryOpen OpenHistoryEntry(const QString &line, const QString &dataRoot, int groupCount, platform::Prompter &prompter,
                             const ShowGroup &showGroup);

QString historyTitle();        // "履歴"
QString historyNotFoundText(); // "ファイルが見つかりませんでした" CR LF "変更、削除、移動されている可能性があります"

} // namespace listops
