// The list operations as the address book runs them, without widgets: what each one leaves in
// the lists, the counts, the sorted view, the editor and the history.
#include "addressbook/addressbook.h"
#include "addressbook/listactions.h"
#include "listops/history.h"
#include "listops/marks.h"
#include "platform/testing/recordingdesktop.h"
#include "platform/testing/scriptedprompter.h"
#include "store/datafolder.h"
#include "store/recordnames.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace addressbook;
using platform::Prompter;
using store::AddressRecord;

namespace {

// The doubles' hooks look at the window's state at the moment a message shows or the beep sounds.
using WatchingPrompter = platform::testing::ScriptedPrompter;
using WatchingDesktop = platform::testing::RecordingDesktop;

// Builds a checked entry's file name: the checked mark, the gap, then the name. storeEntry drops
// the first three characters of such a name to get Name1, which the tests later read back from the
// editor.
QString on(const QString &name)
{
    return QString(store::kChecked) + store::kNameGap + name;
}
// The unchecked counterpart of on. In the expected lists below, a name under this mark comes after
// names under the checked mark, e.g. off(上田) behind on(井上).
QString off(const QString &name)
{
    return QString(store::kUnchecked) + store::kNameGap + name;
}

// Each test gets a fresh temporary data folder and a scripted prompter whose calls can be counted
// and answered. It also gets a desktop that counts beeps, and all of them are driven through one
// AddressBook and the ListActions built on it.
class ListActionsTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so dir, prompter and desktop exist before book takes
    // the doubles and before actions takes book. The data root is set before any start-up reads
    // it.
    ListActionsTest() : book(prompter, desktop), actions(book) { book.setDataRoot(dir.root()); }

    // Joins the group folder under the temporary root with the entry's file name; group defaults
    // to 0.
    QString entryPath(const QString &entry, int group = 0) const
    {
        return store::GroupFolderPath(dir.root(), group) + QLatin1Char('/') + entry;
    }
    // Writes the record file straight to disk, not through the book. It seeds entries before start
    // and can also add a file from outside a running book, as the refresh case does.
    void storeEntry(const QString &entry, const QString &address1, int group = 0, const QString &data1 = {})
    {
        // The layout is ensured on every call, so the write finds the folders in place whichever
        // group is named.
        store::EnsureDataLayout(dir.root());
        AddressRecord r;
        r[store::Name1] = entry.mid(3);
        r[store::Address1] = address1;
        r[store::Data1] = data1;
        // An ASSERT in a void helper returns only from the helper, so a failed write marks the
        // test failed while the calling test runs on.
        ASSERT_TRUE(store::WriteRecordFile(entryPath(entry, group), r).ok());
    }
    void start()
    {
        ASSERT_TRUE(book.startUp());
        // Prompts raised during start-up are dropped, so counts such as the single warning
        // expected in the first test cover only the steps after start.
        prompter.clear();
    }
    // The group's name is looked up at the moment of the call, so the expected line matches the
    // history only while the group keeps that name.
    QString line(const QString &entry, int group = 0) const
    {
        return listops::HistoryEntry(entry, group, book.groups().names.value(group));
    }
    // Sorted by Address1 as text.
    void sortByAddress()
    {
        // Key column 2 with a text comparison, labelled with the item name. An empty outcome fails
        // the helper, so callers store entries in the current group first.
        const listops::SortOutcome out = actions.buildSortedView({2, listops::KeyKind::Text}, QStringLiteral("住所"));
        ASSERT_FALSE(out.empty);
    }

    // Declared first, so the folder is destroyed last, after book and actions.
    testsupport::TempDir dir;
    WatchingPrompter prompter;
    WatchingDesktop desktop;
    AddressBook book;
    // Works on book, so it must stay declared after it.
    ListActions actions;
};

} // namespace

// Three cases in turn: a selected entry, no selection, and a selected entry whose file has
// vanished.
TEST_F(ListActionsTest, ToggleInThePlainListSelectsTheEntryNowAtTheSamePosition)
{
    // FileG lists by code units: 上田, 井上, 江藤.
    storeEntry(on(QStringLiteral("上田")), QStringLiteral("札幌"));
    storeEntry(on(QStringLiteral("井上")), QStringLiteral("仙台"));
    storeEntry(off(QStringLiteral("江藤")), QStringLiteral("東京"));
    start();
    QSignalSpy focus(&book, &AddressBook::focusListRequested);
    book.selectEntry(0);
    ASSERT_EQ(book.field(store::Name1), QStringLiteral("上田"));

    // toggleCheck renames the file under the other mark; renamed reports that the file on disk
    // changed.
    const listops::ToggleOutcome out = actions.toggleCheck();
    EXPECT_TRUE(out.renamed);
    EXPECT_TRUE(QFileInfo::exists(entryPath(off(QStringLiteral("上田")))));
    // The rename re-sorts the list: off(上田) now comes after on(井上) but before off(江藤), so 井上 takes
    // index 0.
    EXPECT_EQ(book.fileG(),
              QStringList({on(QStringLiteral("井上")), off(QStringLiteral("上田")), off(QStringLiteral("江藤"))}));
    // Total, then checked and unchecked counts: 3 entries, 1 checked (井上), 2 unchecked.
    EXPECT_EQ(book.labelInfo(), QStringLiteral("3件(■1件 □2件)"));
    // The same position, now holding the next checked entry, is selected and opened.
    EXPECT_EQ(book.selectedIndex(), 0);
    EXPECT_EQ(book.field(store::Name1), QStringLiteral("井上"));
    EXPECT_EQ(focus.count(), 1);
    // Newest line on top. The reselect opened 井上 after selectEntry(0) had opened 上田, and 上田's line
    // keeps the checked mark it had when opened.
    EXPECT_EQ(actions.history().lines(),
              QStringList({line(on(QStringLiteral("井上"))), line(on(QStringLiteral("上田")))}));

    // Nothing selected: one warning with the caption, nothing renamed.
    book.selectEntry(-1);
    // Index -1 clears the selection, the precondition for the noSelection outcome.
    EXPECT_TRUE(actions.toggleCheck().noSelection);
    // Exactly one call, since start() cleared the prompter.
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter.last().title, kCaption);
    EXPECT_EQ(prompter.last().text, QStringLiteral("チェックするデータを選択して下さい"));

    // A file removed from outside: the list is read again, nothing else.
    book.selectEntry(2);
    QFile::remove(entryPath(off(QStringLiteral("江藤"))));
    // Index 2 was off(江藤). With its file gone, the toggle reports missing and re-reads the list
    // instead of renaming.
    EXPECT_TRUE(actions.toggleCheck().missing);
    // Only 井上 (checked) and 上田 (unchecked) remain.
    EXPECT_EQ(book.labelInfo(), QStringLiteral("2件(■1件 □1件)"));
    // Still one call: the missing file raises no prompt.
    EXPECT_EQ(prompter.calls().size(), 1u);
}

TEST_F(ListActionsTest, ToggleInTheSortedViewChangesTheRowInPlace)
{
    // Addresses c, a and b give the view order 井上, 上田, 青木, unlike the plain list.
    storeEntry(on(QStringLiteral("青木")), QStringLiteral("c"));
    storeEntry(on(QStringLiteral("井上")), QStringLiteral("a"));
    storeEntry(off(QStringLiteral("上田")), QStringLiteral("b"));
    start();
    sortByAddress();
    ASSERT_EQ(book.listNarabi(),
              QStringList({on(QStringLiteral("井上")), off(QStringLiteral("上田")), on(QStringLiteral("青木"))}));
    book.selectEntry(1);

    // Row 1 is off(上田). After the toggle it stays at row 1 with the checked mark rather than being
    // re-sorted.
    actions.toggleCheck();
    EXPECT_EQ(book.listNarabi(),
              QStringList({on(QStringLiteral("井上")), on(QStringLiteral("上田")), on(QStringLiteral("青木"))}));
    // listTmp rows carry text before the entry name, so the name is read from kRowNameStart on.
    EXPECT_EQ(book.listTmp().value(1).mid(listops::kRowNameStart), on(QStringLiteral("上田")));
    EXPECT_EQ(book.selectedIndex(), 1);
    // The editor follows the rename to the new file path.
    EXPECT_EQ(book.currentRecordPath(), entryPath(on(QStringLiteral("上田"))));
    EXPECT_EQ(book.labelInfo(), QStringLiteral("3件(■3件 □0件)"));
    // One line for the entry, whichever its mark, on top.
    EXPECT_EQ(actions.history().lines(), QStringList({line(on(QStringLiteral("上田")))}));
}

TEST_F(ListActionsTest, CheckMenuClearsTheEditorAndRebuildsTheSortedView)
{
    storeEntry(on(QStringLiteral("青木")), QStringLiteral("b"));
    storeEntry(off(QStringLiteral("井上")), QStringLiteral("a"));
    start();
    book.selectEntry(0);
    // Building the view clears the editor, so the entry is selected again in the view. Row 0 is 井上
    // because its address a sorts first.
    sortByAddress();
    book.selectEntry(0);
    ASSERT_EQ(book.field(store::Name1), QStringLiteral("井上"));
    QSignalSpy focus(&book, &AddressBook::focusListRequested);

    // checkAll marks both entries, clears the editor, rebuilds the view and requests focus once.
    actions.checkAll();
    EXPECT_EQ(book.field(store::Name1), QString());
    EXPECT_EQ(book.listNarabi(), QStringList({on(QStringLiteral("井上")), on(QStringLiteral("青木"))}));
    EXPECT_EQ(book.labelInfo(), QStringLiteral("2件(■2件 □0件)"));
    EXPECT_EQ(focus.count(), 1);

    // invertChecks flips both marks in the view and in fileG alike.
    actions.invertChecks();
    EXPECT_EQ(book.listNarabi(), QStringList({off(QStringLiteral("井上")), off(QStringLiteral("青木"))}));
    EXPECT_EQ(book.fileG(), QStringList({off(QStringLiteral("井上")), off(QStringLiteral("青木"))}));
    EXPECT_EQ(book.labelInfo(), QStringLiteral("2件(■0件 □2件)"));
    // Neither menu action prompts.
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(ListActionsTest, ConditionalCheckUpdatesCountsAndSortedViewOrRefusesAnEmptyGroup)
{
    storeEntry(off(QStringLiteral("青木")), QStringLiteral("東京都港区"));
    storeEntry(on(QStringLiteral("井上")), QStringLiteral("大阪市"));
    start();
    sortByAddress();
    book.selectEntry(0);
    ASSERT_EQ(book.field(store::Name1), QStringLiteral("井上"));
    // Holds a full-width space between the two words. conditionalCheck takes the keyword by
    // reference and rewrites it with an ASCII space, as the next checks show.
    QString keyword = QStringLiteral("東京　港区");
    // 青木's address 東京都港区 holds both words, though not side by side, so it ends checked. 井上's 大阪市
    // holds neither, so it ends unchecked although it started checked.
    const listops::ConditionalOutcome out = actions.conditionalCheck(3, keyword);
    EXPECT_FALSE(out.emptyGroup);
    EXPECT_EQ(keyword, QStringLiteral("東京 港区"));
    EXPECT_EQ(book.fileG(), QStringList({on(QStringLiteral("青木")), off(QStringLiteral("井上"))}));
    // The view is rebuilt in address order after the marks change.
    EXPECT_EQ(book.listNarabi(), QStringList({off(QStringLiteral("井上")), on(QStringLiteral("青木"))}));
    EXPECT_EQ(book.labelInfo(), QStringLiteral("2件(■1件 □1件)"));
    EXPECT_FALSE(book.busy());
    // The rebuilt view leaves the editor empty and tied to none, as a build does; so does a
    // refresh of the sorted group.
    EXPECT_EQ(book.field(store::Name1), QString());
    EXPECT_TRUE(book.currentRecordPath().isEmpty());
    book.selectEntry(1);
    ASSERT_EQ(book.field(store::Name1), QStringLiteral("青木"));
    actions.refresh();
    EXPECT_EQ(book.field(store::Name1), QString());
    EXPECT_TRUE(book.currentRecordPath().isEmpty());

    // Group 5 has no entries; the check refuses it with one message under its own title.
    book.SelectGroup(5);
    EXPECT_TRUE(actions.conditionalCheck(3, keyword).emptyGroup);
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().title, QStringLiteral("条件チェック"));
    EXPECT_EQ(prompter.last().text, QStringLiteral("このグループには登録がありません"));
}

TEST_F(ListActionsTest, SortBuildClearsAndUntiesTheEditorAndFollowsGroupSwitchSaveAndClear)
{
    storeEntry(on(QStringLiteral("青木")), QStringLiteral("b"), 0, QStringLiteral("100"));
    storeEntry(on(QStringLiteral("井上")), QStringLiteral("a"), 0, QStringLiteral("9"));
    storeEntry(on(QStringLiteral("上田")), QStringLiteral("z"), 3, QStringLiteral("10"));
    storeEntry(on(QStringLiteral("江藤")), QStringLiteral("y"), 3, QStringLiteral("5"));
    start();
    book.selectEntry(0);
    const QStringList historyBefore = actions.history().lines();
    // The spy counts only label changes made from here on.
    QSignalSpy labels(&actions, &ListActions::sortLabelChanged);

    // Six items; 会員番号 sits at index 5, the same number as the key column passed next.
    actions.setSortItems({QStringLiteral("Index"), QStringLiteral("郵便番号"), QStringLiteral("住所"),
                          QStringLiteral("電話"), QStringLiteral("メールアドレス"), QStringLiteral("会員番号")});
    // A number key compares Data1 as numbers, so 9 comes before 100, where a text comparison would
    // put 100 first.
    const listops::SortOutcome out = actions.buildSortedView({5, listops::KeyKind::Number}, QStringLiteral("会員番号"));
    EXPECT_EQ(out.labelText, QStringLiteral("並べ替え：会員番号(数値)"));
    EXPECT_EQ(actions.sortLabel(), out.labelText);
    ASSERT_TRUE(book.sortedView());
    EXPECT_EQ(book.listNarabi(), QStringList({on(QStringLiteral("井上")), on(QStringLiteral("青木"))}));
    EXPECT_EQ(book.field(store::Name1), QString());
    EXPECT_TRUE(book.currentRecordPath().isEmpty());
    // Building the view adds nothing to the history, though selectEntry(0) had opened an entry
    // before.
    EXPECT_EQ(actions.history().lines(), historyBefore);
    EXPECT_EQ(labels.count(), 1);
    EXPECT_EQ(labels.last().at(0).toString(), out.labelText);

    // Another group comes up sorted the same way.
    book.SelectGroup(3);
    // Group 3 holds 10 and 5, so 江藤 (5) comes before 上田 (10).
    EXPECT_EQ(book.listNarabi(), QStringList({on(QStringLiteral("江藤")), on(QStringLiteral("上田"))}));
    EXPECT_EQ(actions.sortLabel(), QStringLiteral("並べ替え：会員番号(数値)"));

    // A save rebuilds the view and selects the new entry in it; the history stays.
    book.clearEntry();
    book.setField(store::Name1, QStringLiteral("大野"));
    book.setField(store::Data1, QStringLiteral("7"));
    // 大野 with 7 lands between 5 and 10.
    book.SaveEntry();
    EXPECT_EQ(book.listNarabi(),
              QStringList({on(QStringLiteral("江藤")), on(QStringLiteral("大野")), on(QStringLiteral("上田"))}));
    EXPECT_EQ(book.selectedEntry(), on(QStringLiteral("大野")));
    EXPECT_EQ(actions.history().lines(), historyBefore);

    // An empty group: the view is on and empty, the editor untouched.
    book.selectEntry(0);
    book.SelectGroup(9);
    EXPECT_TRUE(book.sortedView());
    EXPECT_TRUE(book.listNarabi().isEmpty());
    EXPECT_TRUE(actions.buildSortedView({0, listops::KeyKind::Text}, QStringLiteral("Index")).empty);
    EXPECT_EQ(book.field(store::Name1), QStringLiteral("江藤"));
    // A text key's label carries no (数値) suffix. The label signal fires even though the view is
    // empty.
    EXPECT_EQ(labels.last().at(0).toString(), QStringLiteral("並べ替え：Index"));

    // Clearing switches the view off and empties the label; the counts shown are those of empty
    // group 9.
    actions.clearSortedView();
    EXPECT_FALSE(book.sortedView());
    EXPECT_EQ(actions.sortLabel(), QString());
    EXPECT_EQ(labels.last().at(0).toString(), QString());
    EXPECT_EQ(book.labelInfo(), QStringLiteral("0件(■0件 □0件)"));
}

TEST_F(ListActionsTest, HistoryRecordsOpenedEntriesOnlyWhenNotBusyAndOpensLines)
{
    storeEntry(on(QStringLiteral("青木")), QStringLiteral("a"));
    storeEntry(on(QStringLiteral("井上")), QStringLiteral("b"), 3);
    start();
    QSignalSpy changed(&actions, &ListActions::historyChanged);
    book.selectEntry(0);
    {
        // While the scope lives, switching to group 3 and opening 井上 add no history line. The
        // scope ends at the closing brace.
        AddressBook::BusyScope busy(book);
        book.SelectGroup(3);
        book.selectEntry(0);
    }
    EXPECT_EQ(actions.history().lines(), QStringList({line(on(QStringLiteral("青木")))}));
    // One change signal, for the first open only.
    EXPECT_EQ(changed.count(), 1);
    book.selectEntry(0);
    EXPECT_EQ(actions.history().lines(),
              QStringList({line(on(QStringLiteral("井上")), 3), line(on(QStringLiteral("青木")))}));

    // Choosing the older line goes back to its group and opens the entry, under its new mark.
    QFile::rename(entryPath(on(QStringLiteral("青木"))), entryPath(off(QStringLiteral("青木"))));
    // The line is matched to the entry despite the mark change and the group switches back to 0.
    // The line moves to the top without a duplicate, so two lines remain.
    const listops::HistoryOpen open = actions.openHistoryLine(line(on(QStringLiteral("青木"))));
    EXPECT_EQ(open.status, listops::HistoryOpen::Status::Found);
    EXPECT_EQ(book.currentGroup(), 0);
    EXPECT_EQ(book.selectedEntry(), off(QStringLiteral("青木")));
    EXPECT_EQ(actions.history().top(), line(on(QStringLiteral("青木"))));
    EXPECT_EQ(actions.history().lines().size(), 2);

    // The record delete takes the line away.
    prompter.answer(Prompter::Answer::Yes);
    book.DeleteEntry();
    EXPECT_EQ(actions.history().lines(), QStringList({line(on(QStringLiteral("井上")), 3)}));

    // A line of a deleted entry, and a line a sibling program sent that names no group.
    EXPECT_EQ(actions.openHistoryLine(line(on(QStringLiteral("青木")))).status, listops::HistoryOpen::Status::NotFound);
    // A line naming no group is refused, yet it is still placed on top of the history.
    EXPECT_EQ(actions.openReceivedLine(QStringLiteral("誰か")).status, listops::HistoryOpen::Status::Refused);
    EXPECT_EQ(actions.history().top(), QStringLiteral("誰か"));
    ASSERT_EQ(prompter.calls().size(), 3u);
    // Calls 1 and 2 are the not-found and refused cases, and both show the same history message.
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(prompter.calls()[i].title, QStringLiteral("履歴"));
        EXPECT_EQ(prompter.calls()[i].text, listops::historyNotFoundText());
    }
}

TEST_F(ListActionsTest, SearchSelectsTheMatchWhichEntersTheHistory)
{
    storeEntry(on(QStringLiteral("青木")), QStringLiteral("札幌"));
    storeEntry(on(QStringLiteral("井上")), QStringLiteral("港区"));
    storeEntry(on(QStringLiteral("上田")), QStringLiteral("港区芝"), 4);
    start();
    // From 青木, the second entry, the search wraps to 井上.
    book.selectEntry(1);
    // The search runs forward from row 1, 青木, whose address does not match. Nothing follows it, so
    // the search wraps to row 0, 井上 at 港区.
    listops::SearchOutcome out = actions.search(QStringLiteral("港区"), false);
    EXPECT_EQ(out.status, listops::SearchOutcome::Status::Found);
    EXPECT_EQ(book.selectedEntry(), on(QStringLiteral("井上")));
    EXPECT_EQ(book.field(store::Name1), QStringLiteral("井上"));
    EXPECT_EQ(actions.history().top(), line(on(QStringLiteral("井上"))));
    // A find sounds one beep.
    EXPECT_EQ(desktop.beeps, 1);
    EXPECT_FALSE(book.busy());

    // With every group: the match in group 4 switches to it, sorted as the view was.
    sortByAddress();
    book.selectEntry(1);
    // 井上's 港区 lacks 芝, so the search leaves group 0 and finds 上田's 港区芝 in group 4.
    out = actions.search(QStringLiteral("港区　芝"), true);
    EXPECT_EQ(out.keywordText, QStringLiteral("港区 芝"));
    EXPECT_EQ(out.status, listops::SearchOutcome::Status::Found);
    EXPECT_EQ(book.currentGroup(), 4);
    EXPECT_EQ(book.listNarabi(), QStringList({on(QStringLiteral("上田"))}));
    EXPECT_EQ(book.selectedEntry(), on(QStringLiteral("上田")));
    EXPECT_EQ(actions.history().top(), line(on(QStringLiteral("上田")), 4));
    EXPECT_EQ(desktop.beeps, 2);

    // Nothing more to find in a one-entry group.
    out = actions.search(QStringLiteral("港区"), false);
    EXPECT_EQ(out.status, listops::SearchOutcome::Status::Finished);
    EXPECT_EQ(prompter.last().title, QStringLiteral("検索"));
    EXPECT_EQ(prompter.last().text, QStringLiteral("検索終了"));
}

TEST_F(ListActionsTest, SearchShowsTheGroupItEndsInBeforeTheBeepOrTheMessage)
{
    storeEntry(on(QStringLiteral("青木")), QStringLiteral("札幌"));
    storeEntry(on(QStringLiteral("井上")), QStringLiteral("仙台"));
    storeEntry(on(QStringLiteral("上田")), QStringLiteral("港区芝"), 4);
    start();

    // A match in group 4: the group is shown and the entry selected and opened, with the
    // normal pointer, when the beep sounds.
    int groupAtBeep = -1;
    QString selectedAtBeep;
    // Starts true, so a false reading proves the beep sounded after the busy state ended.
    bool busyAtBeep = true;
    // Runs when the beep sounds and records the window's state at that moment.
    desktop.onBeep = [&] {
        groupAtBeep = book.currentGroup();
        selectedAtBeep = book.selectedEntry();
        busyAtBeep = book.busy();
    };
    book.selectEntry(1);
    EXPECT_EQ(actions.search(QStringLiteral("港区"), true).status, listops::SearchOutcome::Status::Found);
    EXPECT_EQ(groupAtBeep, 4);
    EXPECT_EQ(selectedAtBeep, on(QStringLiteral("上田")));
    EXPECT_FALSE(busyAtBeep);

    // Nothing found anywhere: the starting group is shown again, with nothing selected, when
    // "検索終了" shows.
    int groupAtMessage = -1;
    // Starts at 0, so only a deselection at message time yields -1.
    int selectedAtMessage = 0;
    prompter.onMessage = [&] {
        groupAtMessage = book.currentGroup();
        selectedAtMessage = book.selectedIndex();
    };
    ASSERT_EQ(book.currentGroup(), 4);
    // 名古屋 appears nowhere, and the search ends back in group 4, where it began.
    EXPECT_EQ(actions.search(QStringLiteral("名古屋"), true).status, listops::SearchOutcome::Status::Finished);
    EXPECT_EQ(prompter.last().text, QStringLiteral("検索終了"));
    EXPECT_EQ(groupAtMessage, 4);
    EXPECT_EQ(selectedAtMessage, -1);
    EXPECT_FALSE(book.busy());
}

TEST_F(ListActionsTest, GroupRunsRefreshRenameAndHonorificChange)
{
    storeEntry(on(QStringLiteral("青木")), QStringLiteral("b"));
    storeEntry(off(QStringLiteral("井上")), QStringLiteral("a"));
    start();
    // In the plain list on(青木) precedes off(井上), so index 1 opens 井上 and adds its line; that
    // history is kept for comparison later.
    book.selectEntry(1);
    ASSERT_EQ(book.field(store::Name1), QStringLiteral("井上"));
    const QStringList history = actions.history().lines();
    sortByAddress();
    book.selectEntry(0);

    // Copy: the current list and the editor stay.
    prompter.answer(Prompter::Answer::Yes);
    // The queued Yes confirms the copy, and with MarkedOnly only the checked 青木 reaches group 7.
    EXPECT_TRUE(actions.bulkCopy(7, listops::BulkOption::MarkedOnly).ran);
    EXPECT_TRUE(QFileInfo::exists(entryPath(on(QStringLiteral("青木")), 7)));
    EXPECT_FALSE(QFileInfo::exists(entryPath(off(QStringLiteral("井上")), 7)));
    EXPECT_EQ(book.field(store::Name1), QStringLiteral("井上"));
    EXPECT_EQ(book.fileG().size(), 2);

    // Honorific change: the editor ends cleared, tied to the last entry, its boxes showing it.
    prompter.answer(Prompter::Answer::Yes);
    // Sets honorific 2 to 殿 for every entry. The editor ends cleared yet tied to editorPath, and
    // its honorific box at index 1 shows 殿.
    const listops::HonorificChangeOutcome change =
        actions.changeHonorifics(2, QStringLiteral("殿"), listops::BulkOption::All);
    EXPECT_TRUE(change.ran);
    EXPECT_EQ(store::ReadRecordFile(entryPath(on(QStringLiteral("青木")))).honorific2, QStringLiteral("殿"));
    EXPECT_EQ(book.field(store::Name1), QString());
    EXPECT_EQ(book.currentRecordPath(), change.editorPath);
    EXPECT_EQ(book.honorific(1), QStringLiteral("殿"));
    // The history still holds only 井上's line.
    EXPECT_EQ(actions.history().lines(), QStringList({line(off(QStringLiteral("井上")))}));
    EXPECT_FALSE(book.busy());

    // A file added from outside, then a refresh; then a bulk delete of the checked ones.
    storeEntry(on(QStringLiteral("上田")), QStringLiteral("0"));
    // 上田's address 0 sorts before a and b, so after the refresh it heads the view, and the counts
    // become 3 with 2 checked.
    actions.refresh();
    EXPECT_EQ(book.labelInfo(), QStringLiteral("3件(■2件 □1件)"));
    EXPECT_EQ(book.listNarabi().value(0), on(QStringLiteral("上田")));
    prompter.answer(Prompter::Answer::Yes);
    // MarkedOnly deletes the checked 上田 and 青木 and leaves 井上, whose history line stays.
    EXPECT_TRUE(actions.bulkDelete(listops::BulkOption::MarkedOnly).ran);
    EXPECT_EQ(book.labelInfo(), QStringLiteral("1件(■0件 □1件)"));
    EXPECT_EQ(book.listNarabi(), QStringList({off(QStringLiteral("井上"))}));
    EXPECT_EQ(actions.history().lines(), history);
    EXPECT_EQ(prompter.messageTexts().back(), QStringLiteral("一括削除が完了しました"));

    // Rename: the group is shown anew under its new name.
    book.selectEntry(0);
    QStringList names = book.groups().names;
    // Only group 0's name changes in the list handed over.
    names[0] = QStringLiteral("仕事／私用");
    actions.groupRenamed(0, names);
    EXPECT_EQ(book.groups().names.value(0), QStringLiteral("仕事／私用"));
    // Showing the renamed group anew drops the selection made just above.
    EXPECT_EQ(book.selectedIndex(), -1);
}
