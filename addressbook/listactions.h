#pragma once
// The list operations as the address book runs them: search, marks, sorting, history, the
// group operations and the honorific bulk change, each applied to the book's state and followed
// by what the window must show (the lists, the counts, the sorted view, the editor, the focus).
// No widgets here: the panels hand their runs in as functions, and the window follows the
// signals below and the book's own. The sorted view and its sort choice are the book's
// (AddressBook::listState()); this builds them and asks for them.
#include "listops/groupops.h"
#include "listops/history.h"
#include "listops/honorifics.h"
#include "listops/marks.h"
#include "listops/search.h"
#include "listops/sort.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace addressbook {

class AddressBook;

class ListActions : public QObject
{
    Q_OBJECT
public:
    // Follows the book's requests: the history (entryOpened, entryDeleted, historyLineReceived),
    // the double click (markToggleRequested) and the re-sort after a group switch or a save
    // (resortRequested).
    explicit ListActions(AddressBook &book, QObject *parent = nullptr);
    ~ListActions() override;

    AddressBook &book() const { return book_; }

    // --- the state the list operations work on ---------------------------------------------
    // The current group's lists as the book holds them (FileG, and ListNarabi with ListTmp and
    // the sort choice while the sorted view is on), handed to a run.
    listops::GroupView view() const;
    // What the panels take when their button is pressed.
    listops::GroupSnapshot snapshot() const;
    // The entries of ComboNarabi, kept by the book's list state.
    void setSortItems(const QStringList &items);
    // LabelNarabi's caption while the sorted view is on, else empty (the list state's).
    QString sortLabel() const;

    // --- marks -----------------------------------------------------------------------------
    // The double click on the shown list: toggles the selected entry, then selects the same
    // position again in the focused shown list (which opens the entry there).
    listops::ToggleOutcome toggleCheck();
    // mCheck(1) and mCheck(2): the editor is cleared first; the list takes the focus afterwards.
    listops::BulkMarkOutcome checkAll();
    listops::BulkMarkOutcome invertChecks();
    // The conditional check panel's "実行". `run` does the panel's part (hourglass, keyword box,
    // hiding); the lists and the counts follow here.
    using ConditionalRun = std::function<listops::ConditionalOutcome(listops::GroupView &)>;
    listops::ConditionalOutcome conditionalCheck(const ConditionalRun &run);
    listops::ConditionalOutcome conditionalCheck(int position, QString &keyword);

    // --- sorting ---------------------------------------------------------------------------
    // The sort panel's "実行": `run` builds the view (the panel's bar and hourglass); the book
    // then shows it and, unless the group was empty, the editor is emptied and untied and the
    // sorted list takes the focus.
    using SortRun = std::function<listops::SortOutcome(listops::GroupView &)>;
    listops::SortOutcome buildSortedView(const SortRun &run);
    listops::SortOutcome buildSortedView(const listops::SortChoice &choice, const QString &itemText);
    // "並べ替え解除": the plain list shows again with its counts.
    void clearSortedView();
    // Rebuilds the sorted view for the group's current entries, when it is on.
    void resort();

    // --- search ----------------------------------------------------------------------------
    // KeywordSearch over the shown list (and with allGroups the following groups) under the
    // hourglass; a match in another group switches to that group; a match is selected with the
    // normal pointer back, so it is opened and enters the history.
    listops::SearchOutcome search(const QString &keyword, bool allGroups);

    // --- history ---------------------------------------------------------------------------
    const listops::History &history() const { return history_; }
    // A line chosen in ComboRireki.
    listops::HistoryOpen openHistoryLine(const QString &line);
    // A line a sibling program sent: it goes on top and is opened as a chosen one.
    listops::HistoryOpen openReceivedLine(const QString &line);

    // --- record files changed by a run ------------------------------------------------------
    // Mark changes in `group`: the editor's tie follows a renamed file.
    void followRenames(int group, const std::vector<listops::MarkRename> &renames);
    // A run wrote over or deleted these record files of `group`: an editor tied to one of them
    // lets go, keeping its texts.
    void recordFilesReplaced(int group, const QStringList &names);

    // --- group operations ------------------------------------------------------------------
    // "変　更": the group takes its new name and is shown anew.
    void groupRenamed(int group, const QStringList &groupNames);
    // After a bulk delete ran, and mGro(3): the list and the counts are read again, the list
    // takes the focus, and the sorted view is rebuilt when it is on (the editor then ends empty
    // and untied, as after a build).
    void refresh();
    // A bulk honorific change ran: the editor is emptied; when an entry was opened on the way it
    // stays tied to it, the honorific boxes showing its two honorifics.
    void honorificChangeFinished(bool openedAny, const QString &editorPath, const QString &honorific1,
                                 const QString &honorific2);
    // The runs themselves, as the panels start them, with the book's busy state as hourglass.
    listops::BulkOutcome bulkCopy(int targetGroup, listops::BulkOption option);
    listops::BulkOutcome bulkDelete(listops::BulkOption option);
    listops::HonorificChangeOutcome changeHonorifics(int which, const QString &honorific, listops::BulkOption option);

Q_SIGNALS:
    // ComboRireki must show history().lines() with the top line selected, without opening it.
    void historyChanged();
    // LabelNarabi's caption (the sorted view's visibility follows the book's sortedViewChanged).
    void sortLabelChanged(const QString &text);

private:
    // Writes a view back into the book: the sorted rows (or the plain list), then the re-read
    // list and the counts.
    void apply(const listops::GroupView &view);
    void showSortedRows(const listops::SortedView &sorted);
    // After a check run or a refresh rebuilt the sorted view of a non-empty group: the editor
    // is emptied and untied (true), as after a build; the caller focuses the sorted list.
    bool afterRebuild();
    // view() with the sort choice shown now, for runs that rebuild the sorted view.
    listops::GroupView viewForRebuild() const;
    // The history's record of an opened or deleted entry.
    void recordHistory(const QString &entry, int group, bool deleted);
    QString entryPath(int group, const QString &name) const;
    QString groupName(int group) const;

    AddressBook &book_;
    listops::History history_;
    // The lists a search already read for the group it moves to; the group switch takes them.
    std::optional<listops::GroupView> adopt_;
    // The group's lists handed to OpenHistoryEntry.
    listops::GroupView shownForHistory_;
};

} // namespace addressbook
