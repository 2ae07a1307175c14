/*
 * Connects the AddressBook to the listops operations. Each action takes a GroupView from the
 * book's current state, runs the listops call on it, and writes the result back to the book: file
 * renames, sorted rows and their label, counts, selection and list focus. The history of opened
 * and deleted entries is fed by the book's signals. adopt_ holds a search's freshly read view only
 * while that search switches group, so a resort during the switch can reuse those rows.
 */
#include "addressbook/listactions.h"

#include "addressbook/addressbook.h"
#include "store/recordnames.h"

namespace addressbook {

using listops::GroupView;

// An opened entry is recorded with its own group, while a deletion is recorded under the current
// group. The mark key toggles the check, and a received history line is inserted and then opened.
ListActions::ListActions(AddressBook &book, QObject *parent) : QObject(parent), book_(book)
{
    connect(&book_, &AddressBook::entryOpened, this,
            [this](const QString &entry, int group) { recordHistory(entry, group, false); });
    connect(&book_, &AddressBook::entryDeleted, this,
            [this](const QString &entry) { recordHistory(entry, book_.currentGroup(), true); });
    connect(&book_, &AddressBook::markToggleRequested, this, [this] { toggleCheck(); });
    connect(&book_, &AddressBook::historyLineReceived, this, &ListActions::openReceivedLine);
    connect(&book_, &AddressBook::resortRequested, this, &ListActions::resort);
}

ListActions::~ListActions() = default;

void ListActions::recordHistory(const QString &entry, int group, bool deleted)
{
    history_.AddHistory(entry, group, groupName(group), deleted);
    Q_EMIT historyChanged();
}

QString ListActions::groupName(int group) const
{
    // value() gives an empty name for a group outside the list, so history never indexes past it.
    return book_.groups().names.value(group);
}

GroupView ListActions::view() const
{
    GroupView v;
    v.dataRoot = book_.dataRoot();
    v.group = book_.currentGroup();
    v.fileG = book_.fileG();
    v.sorted = book_.listState().sorted();
    return v;
}

GroupView ListActions::viewForRebuild() const
{
    GroupView v = view();
    // Same as view(), but the sorted state comes from forRebuild(); the bulk marks, the
    // conditional check, search and resort run on this one.
    v.sorted = book_.listState().forRebuild();
    return v;
}

QString ListActions::entryPath(int group, const QString &name) const
{
    return store::EntryPath(book_.dataRoot(), group, name);
}

void ListActions::followRenames(int group, const std::vector<listops::MarkRename> &renames)
{
    // The book is given old and new full paths under that group for each renamed file.
    for (const listops::MarkRename &r : renames)
        book_.recordFileRenamed(entryPath(group, r.from), entryPath(group, r.to));
}

void ListActions::recordFilesReplaced(int group, const QStringList &names)
{
    for (const QString &name : names)
        book_.recordFileReplaced(entryPath(group, name));
}

listops::GroupSnapshot ListActions::snapshot() const
{
    return {book_.dataRoot(), book_.currentGroup(), book_.fileG()};
}

void ListActions::setSortItems(const QStringList &items)
{
    book_.listState().setSortItems(items);
}

QString ListActions::sortLabel() const
{
    return book_.listState().label();
}

void ListActions::showSortedRows(const listops::SortedView &sorted)
{
    book_.showSortedView(sorted);
    Q_EMIT sortLabelChanged(sortLabel());
}

void ListActions::apply(const GroupView &v)
{
    if (v.sorted) {
        // Unchanged rows stay as they are, with their selection.
        if (!book_.listState().shows(*v.sorted))
            showSortedRows(*v.sorted);
    } else if (book_.sortedView()) {
        book_.setSortedView(false);
        Q_EMIT sortLabelChanged(QString());
    }
    // Counts are refreshed whether or not the rows changed.
    book_.RefreshCounts();
}

bool ListActions::afterRebuild()
{
    // A sorted view rebuilt over a group's entries leaves the editor empty and tied to none,
    // as a build from the sort panel does.
    if (!book_.sortedView() || book_.fileG().isEmpty())
        return false;
    book_.clearEntry();
    return true;
}

// ---- marks --------------------------------------------------------------------------------

listops::ToggleOutcome ListActions::toggleCheck()
{
    GroupView v = view();
    // The name is read before the toggle, since the toggle may rename the file and the rename
    // needs the old name.
    const QString toggled = book_.selectedEntry();
    const listops::ToggleOutcome out =
        listops::ToggleCheck(v, book_.selectedIndex(), book_.prompter(), book_.caption());
    // With nothing selected the view is not reapplied.
    if (out.noSelection)
        return out;
    if (out.renamed)
        followRenames(v.group, {{toggled, out.newName}});
    apply(v);
    // A missing file still gets the view reapplied, but no focus or selection follows.
    if (out.missing)
        return out;
    // A negative select leaves the selection alone; otherwise the list takes focus before the row
    // is selected.
    if (out.select >= 0) {
        Q_EMIT book_.focusListRequested();
        book_.selectEntry(out.select);
    }
    return out;
}

listops::BulkMarkOutcome ListActions::checkAll()
{
    // The editor is cleared before the bulk change. afterRebuild's result is unused here because
    // focus is always requested.
    book_.ClearEditor();
    GroupView v = viewForRebuild();
    const listops::BulkMarkOutcome out = listops::CheckAll(v, book_.prompter(), book_.caption());
    followRenames(v.group, out.renames);
    apply(v);
    Q_EMIT book_.focusListRequested();
    afterRebuild();
    return out;
}

listops::BulkMarkOutcome ListActions::invertChecks()
{
    book_.ClearEditor();
    GroupView v = viewForRebuild();
    const listops::BulkMarkOutcome out = listops::InvertChecks(v, book_.prompter(), book_.caption());
    followRenames(v.group, out.renames);
    apply(v);
    Q_EMIT book_.focusListRequested();
    afterRebuild();
    return out;
}

listops::ConditionalOutcome ListActions::conditionalCheck(const ConditionalRun &run)
{
    GroupView v = viewForRebuild();
    const listops::ConditionalOutcome out = run(v);
    followRenames(v.group, out.renames);
    // An empty group leaves the list and the editor untouched; only a cleared editor moves focus
    // to the list.
    if (!out.emptyGroup) {
        apply(v);
        if (afterRebuild())
            Q_EMIT book_.focusListRequested();
    }
    return out;
}

listops::ConditionalOutcome ListActions::conditionalCheck(int position, QString &keyword)
{
    return conditionalCheck([&](GroupView &v) {
        // An empty group is refused before the hourglass shows.
        std::optional<AddressBook::BusyScope> busy;
        // The busy scope lives inside the optional, so it exists only for a non-empty group and
        // ends when the lambda returns.
        if (!v.fileG.isEmpty())
            busy.emplace(book_);
        return listops::ConditionalCheck(v, position, keyword, book_.prompter());
    });
}

// ---- sorting ------------------------------------------------------------------------------

listops::SortOutcome ListActions::buildSortedView(const SortRun &run)
{
    GroupView v = view();
    const listops::SortOutcome out = run(v);
    // A run that leaves no sorted view changes nothing on screen.
    if (!v.sorted)
        return out;
    showSortedRows(*v.sorted);
    if (out.clearEditor()) {
        // The entries were read one after another: the editor ends empty and tied to none.
        book_.clearEntry();
        Q_EMIT book_.focusListRequested();
    }
    return out;
}

listops::SortOutcome ListActions::buildSortedView(const listops::SortChoice &choice, const QString &itemText)
{
    return buildSortedView([&](GroupView &v) {
        // The hourglass covers only the build; it ends before the rows are shown.
        AddressBook::BusyScope busy(book_);
        return listops::BuildSortedView(v, choice, itemText);
    });
}

void ListActions::clearSortedView()
{
    AddressBook::BusyScope busy(book_);
    GroupView v = view();
    listops::ClearSortedView(v);
    book_.setSortedView(false);
    Q_EMIT sortLabelChanged(QString());
    book_.RefreshCounts();
}

void ListActions::resort()
{
    if (!book_.sortedView())
        return;
    // During a search's group switch the just-read sorted view of that group is shown as is,
    // without reading the group again.
    if (adopt_ && adopt_->group == book_.currentGroup() && adopt_->sorted) {
        showSortedRows(*adopt_->sorted);
        return;
    }
    AddressBook::BusyScope busy(book_);
    GroupView v = viewForRebuild();
    // The rebuild can leave no sorted view, in which case nothing is shown.
    listops::rebuildSortedView(v);
    if (v.sorted)
        showSortedRows(*v.sorted);
}

// ---- search -------------------------------------------------------------------------------

listops::SearchOutcome ListActions::search(const QString &keyword, bool allGroups)
{
    // The hourglass shows until a match is selected (so it enters the history) or the run ends.
    std::optional<AddressBook::BusyScope> busy(std::in_place, book_);
    // The groups it moves through are sorted as the panel shows the sort now.
    const listops::SearchOutcome out =
        listops::KeywordSearch(viewForRebuild(), book_.selectedIndex(), int(book_.groups().names.size()), keyword,
                               allGroups, book_.prompter(), book_.desktop(), [&](const listops::SearchOutcome &end) {
                                   // adopt_ is set only around SelectGroup, so a resort() reached
                                   // during the switch takes the search's rows.
                                   if (end.movedGroups) {
                                       // The group switch shows the lists the search has just read.
                                       adopt_ = end.view;
                                       book_.SelectGroup(end.group);
                                       adopt_.reset();
                                   }
                                   if (end.status == listops::SearchOutcome::Status::Found) {
                                       // Ending the busy scope here turns the hourglass off before
                                       // the match is selected; otherwise it ends when search
                                       // returns.
                                       busy.reset();
                                       book_.selectEntry(end.index);
                                   }
                               });
    return out;
}

// ---- history ------------------------------------------------------------------------------

listops::HistoryOpen ListActions::openHistoryLine(const QString &line)
{
    const listops::HistoryOpen out =
        listops::OpenHistoryEntry(line, book_.dataRoot(), int(book_.groups().names.size()), book_.prompter(),
                                  [this](int group) -> const GroupView & {
                                      // The group is switched only when needed. The view is kept
                                      // in a member because the callback returns a reference to
                                      // it.
                                      if (group != book_.currentGroup())
                                          book_.SelectGroup(group);
                                      shownForHistory_ = view();
                                      return shownForHistory_;
                                  });
    if (out.status == listops::HistoryOpen::Status::Found)
        book_.selectEntry(out.index);
    return out;
}

listops::HistoryOpen ListActions::openReceivedLine(const QString &line)
{
    // The line enters the history first, then the line now at its top is opened; the history
    // changes even if opening fails.
    history_.insertReceived(line);
    Q_EMIT historyChanged();
    return openHistoryLine(history_.top());
}

// ---- group operations ---------------------------------------------------------------------

void ListActions::groupRenamed(int group, const QStringList &groupNames)
{
    // The names are set before the switch, so the newly selected group shows its new name.
    book_.setGroupNames(groupNames);
    book_.SelectGroup(group);
}

void ListActions::refresh()
{
    // Counts, focus and the sorted rows are refreshed first; afterRebuild then empties the editor
    // when a sorted view is showing.
    book_.RefreshCounts();
    Q_EMIT book_.focusListRequested();
    resort();
    afterRebuild();
}

void ListActions::honorificChangeFinished(bool openedAny, const QString &editorPath, const QString &honorific1,
                                          const QString &honorific2)
{
    book_.ClearEditor();
    if (!openedAny)
        return;
    // The last entry of the run stays tied to the editor, its fields cleared; the boxes show
    // what its file now holds. Nothing is written here.
    book_.setCurrentRecordPath(editorPath);
    // The suspension lasts for both setters and ends when this method returns.
    const AddressBook::WriteSuspension quiet(book_);
    book_.setHonorific(0, honorific1);
    book_.setHonorific(1, honorific2);
}

listops::BulkOutcome ListActions::bulkCopy(int targetGroup, listops::BulkOption option)
{
    listops::RunHooks hooks;
    // The operation turns the book's hourglass on and off through this hook.
    hooks.setBusy = [this](bool on) { on ? book_.beginBusy() : book_.endBusy(); };
    hooks.beforeReport = [this](const listops::BulkOutcome &o) {
        // Before the outcome is reported, the book is told of each file replaced or removed in the
        // changed group.
        recordFilesReplaced(o.changedGroup, o.replacedOrRemoved);
    };
    return listops::BulkCopy({book_.dataRoot(), book_.currentGroup(), targetGroup, book_.fileG(), option},
                             book_.prompter(), book_.caption(), hooks);
}

listops::BulkOutcome ListActions::bulkDelete(listops::BulkOption option)
{
    listops::RunHooks hooks;
    hooks.setBusy = [this](bool on) { on ? book_.beginBusy() : book_.endBusy(); };
    hooks.beforeReport = [this](const listops::BulkOutcome &o) {
        recordFilesReplaced(o.changedGroup, o.replacedOrRemoved);
        // A deletion also refreshes counts, focus and the sorted rows before the report.
        refresh();
    };
    return listops::BulkDelete({book_.dataRoot(), book_.currentGroup(), book_.fileG(), option}, book_.prompter(),
                               book_.caption(), hooks);
}

listops::HonorificChangeOutcome ListActions::changeHonorifics(int which, const QString &honorific,
                                                              listops::BulkOption option)
{
    listops::RunHooks hooks;
    hooks.setBusy = [this](bool on) { on ? book_.beginBusy() : book_.endBusy(); };
    hooks.beforeReport = [this](const listops::BulkOutcome &outcome) {
        // The cast relies on ChangeHonorifics passing a HonorificChangeOutcome to this hook.
        const auto &o = static_cast<const listops::HonorificChangeOutcome &>(outcome);
        honorificChangeFinished(o.openedAny, o.editorPath, o.editorHonorific1, o.editorHonorific2);
    };
    return listops::ChangeHonorifics({book_.dataRoot(), book_.currentGroup(), book_.fileG(), option, which, honorific},
                                     book_.prompter(), book_.caption(), hooks);
}

} // namespace addressbook
