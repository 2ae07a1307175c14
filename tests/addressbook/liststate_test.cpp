// The book's list state: the one place that holds the sorted view and its sort choice, what a
// rebuild takes from the choice shown now, and the book's requests the list actions follow.
#include "addressbook/addressbook.h"
#include "addressbook/listactions.h"
#include "addressbook/liststate.h"
#include "listops/history.h"
#include "platform/testing/recordingdesktop.h"
#include "platform/testing/scriptedprompter.h"
#include "store/datafolder.h"
#include "store/recordnames.h"
#include "tests/support/tempdir.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace addressbook;
using listops::KeyKind;
using listops::SortChoice;

namespace {

QString on(const QString &name)
{
    return QString(store::kChecked) + store::kNameGap + name;
}

const QStringList kItems = {QStringLiteral("Index"), QStringLiteral("郵便番号"),       QStringLiteral("住所"),
                            QStringLiteral("電話"),  QStringLiteral("メールアドレス"), QStringLiteral("会員番号")};

// The sort panel as far as the list state asks it.
struct PanelChoice : SortChoiceSource
{
    SortChoice currentSortChoice() const override { return choice; }
    SortChoice choice;
};

class ListStateTest : public ::testing::Test
{
protected:
    ListStateTest() : book(prompter, desktop) { book.setDataRoot(dir.root()); }

    void storeEntry(const QString &name, const QString &address1, const QString &data1, int group = 0)
    {
        store::EnsureDataLayout(dir.root());
        store::AddressRecord r;
        r[store::Name1] = name;
        r[store::Address1] = address1;
        r[store::Data1] = data1;
        ASSERT_TRUE(store::WriteRecordFile(store::EntryPath(dir.root(), group, on(name)), r).ok());
    }
    listops::SortedView sorted(const SortChoice &choice, const QString &itemText, const QStringList &names) const
    {
        listops::SortedView v;
        v.choice = choice;
        v.itemText = itemText;
        v.names = names;
        for (const QString &name : names)
            v.keyRows << QStringLiteral("key       ●") + name;
        return v;
    }

    testsupport::TempDir dir;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    AddressBook book;
};

} // namespace

TEST_F(ListStateTest, TheViewAndItsChoiceAreHeldOnceAndNamedAsTheListNamesThem)
{
    const ListState &state = book.listState();
    book.listState().setSortItems(kItems);
    QSignalSpy changed(&book, &AddressBook::sortedViewChanged);

    // The caption is the item as ComboNarabi names it now, not as the run named it.
    book.showSortedView(
        sorted({5, KeyKind::Number}, QStringLiteral("old name"), {QStringLiteral("b"), QStringLiteral("a")}));
    ASSERT_TRUE(state.sortedOn());
    EXPECT_EQ(state.itemText(), QStringLiteral("会員番号"));
    EXPECT_EQ(state.label(), QStringLiteral("並べ替え：会員番号(数値)"));
    EXPECT_EQ(book.shownList(), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(state.keyRows().size(), 2);
    EXPECT_TRUE(state.shows(*state.sorted()));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.last().at(0).toBool());

    // An item the list does not name keeps the run's name.
    book.showSortedView(sorted({9, KeyKind::Text}, QStringLiteral("誕生日"), {QStringLiteral("a")}));
    EXPECT_EQ(state.label(), QStringLiteral("並べ替え：誕生日(文字列)"));

    // Off: no rows, no caption, the choice stays; rows set directly keep it and its caption.
    book.setSortedView(false);
    EXPECT_FALSE(state.sortedOn());
    EXPECT_FALSE(state.sorted().has_value());
    EXPECT_TRUE(state.names().isEmpty());
    EXPECT_EQ(state.label(), QString());
    EXPECT_EQ(state.choice().item, 9);
    book.setSortedView(true, {QStringLiteral("c")}, {QStringLiteral("k")});
    EXPECT_EQ(state.label(), QStringLiteral("並べ替え：誕生日(文字列)"));
    EXPECT_FALSE(state.shows(sorted({9, KeyKind::Text}, QString(), {QStringLiteral("c")}))); // other key rows
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(ListStateTest, ARebuildTakesTheChoiceShownNowAndWithoutASourceItsOwn)
{
    ListState &state = book.listState();
    state.setSortItems(kItems);
    EXPECT_FALSE(state.forRebuild().has_value()); // the plain list is not rebuilt

    book.showSortedView(sorted({2, KeyKind::Text}, QStringLiteral("住所"), {QStringLiteral("a")}));
    struct Case
    {
        const char *what;
        bool withSource;
        SortChoice shown;
        int item;
        KeyKind kind;
        QString itemText;
    };
    const Case cases[] = {
        {"no source: the view's own", false, {}, 2, KeyKind::Text, QStringLiteral("住所")},
        {"the panel's item and kind", true, {5, KeyKind::Number}, 5, KeyKind::Number, QStringLiteral("会員番号")},
        {"an item the list does not name", true, {12, KeyKind::Text}, 12, KeyKind::Text, QStringLiteral("住所")},
    };
    PanelChoice panel;
    for (const Case &c : cases) {
        panel.choice = c.shown;
        state.setChoiceSource(c.withSource ? &panel : nullptr);
        const std::optional<listops::SortedView> v = state.forRebuild();
        ASSERT_TRUE(v.has_value()) << c.what;
        EXPECT_EQ(v->choice.item, c.item) << c.what;
        EXPECT_EQ(v->choice.kind, c.kind) << c.what;
        EXPECT_EQ(v->itemText, c.itemText) << c.what;
        EXPECT_EQ(v->names, QStringList{QStringLiteral("a")}) << c.what;
        // Asking changes nothing shown.
        EXPECT_EQ(state.choice().item, 2) << c.what;
    }
    state.setChoiceSource(nullptr);
}

TEST_F(ListStateTest, TheBookAsksForAResortOnlyWhileTheSortedViewIsOnAndSomeoneBuildsIt)
{
    storeEntry(QStringLiteral("上田"), QStringLiteral("札幌"), QStringLiteral("2"), 3);
    ASSERT_TRUE(book.startUp());
    book.selectEntry(-1);

    // Nobody builds the view: a group switch leaves it and the editor as they are.
    book.setSortedView(true, {QStringLiteral("x")}, {QStringLiteral("k")});
    book.setField(store::Memo1, QStringLiteral("残る"));
    book.SelectGroup(3);
    EXPECT_EQ(book.listNarabi(), QStringList{QStringLiteral("x")});
    EXPECT_EQ(book.field(store::Memo1), QStringLiteral("残る"));

    // With the list actions the group comes up sorted the same way, the panel's choice taken.
    ListActions actions(book);
    book.listState().setSortItems(kItems);
    PanelChoice panel;
    panel.choice = {5, KeyKind::Number};
    book.listState().setChoiceSource(&panel);
    QSignalSpy resorts(&book, &AddressBook::resortRequested);
    book.SelectGroup(3);
    EXPECT_EQ(resorts.count(), 1);
    EXPECT_EQ(book.listNarabi(), QStringList{on(QStringLiteral("上田"))});
    EXPECT_EQ(actions.sortLabel(), QStringLiteral("並べ替え：会員番号(数値)"));
    EXPECT_EQ(book.field(store::Memo1), QString()); // emptied as after every build

    // The plain list asks for nothing.
    actions.clearSortedView();
    book.SelectGroup(0);
    EXPECT_EQ(resorts.count(), 1);
    book.listState().setChoiceSource(nullptr);
}

TEST_F(ListStateTest, TheListActionsFollowTheBooksRequests)
{
    storeEntry(QStringLiteral("上田"), QStringLiteral("札幌"), QStringLiteral("2"));
    storeEntry(QStringLiteral("井上"), QStringLiteral("仙台"), QStringLiteral("1"));
    ASSERT_TRUE(book.startUp());
    const QString groupName = book.groups().names.value(0);
    {
        // Without the list actions the book's requests reach nobody and change nothing.
        book.selectEntry(0);
        const QStringList before = book.fileG();
        book.toggleMark(0);
        book.RefreshCounts();
        EXPECT_EQ(book.fileG(), before);
    }
    ListActions actions(book);

    book.selectEntry(0); // opened by the user: recorded
    EXPECT_EQ(actions.history().lines(), QStringList{listops::HistoryEntry(on(QStringLiteral("上田")), 0, groupName)});

    book.toggleMark(0); // the double click: the selected entry's mark toggles
    EXPECT_TRUE(book.fileG().contains(QString(store::kUnchecked) + store::kNameGap + QStringLiteral("上田")));

    // A family program's line goes on top and is opened.
    const QString line = listops::HistoryEntry(on(QStringLiteral("井上")), 0, groupName);
    Q_EMIT book.historyLineReceived(line);
    EXPECT_EQ(actions.history().lines().value(0), line);
    EXPECT_EQ(book.field(store::Name1), QStringLiteral("井上"));
}
