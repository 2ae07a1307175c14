#include "listops/search.h"

#include "platform/testing/recordingdesktop.h"
#include "platform/testing/scriptedprompter.h"
#include "search_testdata.h"

#include <gtest/gtest.h>

using namespace listops;
using namespace listopstest;
using platform::Prompter;
using platform::testing::RecordingDesktop;
using platform::testing::ScriptedPrompter;
using Status = SearchOutcome::Status;

namespace {

constexpr int kGroups = 60;

// Group 0: e0..e5, of which e2 and e5 live in 港区.
struct SearchFixture : ::testing::Test
{
    void SetUp() override
    {
        for (int i = 0; i < 6; ++i)
            data.addEntry(
                0, QStringLiteral("e") + QString::number(i), false,
                {{store::Address1, (i == 2 || i == 5) ? QStringLiteral("東京都港区") : QStringLiteral("大阪府")}});
    }
    SearchOutcome run(const GroupView &view, int selected, const QString &keyword, bool all = false)
    {
        return KeywordSearch(view, selected, kGroups, keyword, all, prompter, desktop);
    }
    DataFolder data;
    ScriptedPrompter prompter;
    RecordingDesktop desktop;
};

TEST_F(SearchFixture, FindNextWrapsInTheGroup)
{
    const GroupView view = data.view(0);
    SearchOutcome out = run(view, 2, QStringLiteral("港区"));
    EXPECT_EQ(out.status, Status::Found);
    EXPECT_EQ(out.index, 5);
    EXPECT_EQ(out.entry, unchecked(QStringLiteral("e5")));
    EXPECT_FALSE(out.movedGroups);
    out = run(view, 5, QStringLiteral("港区"));
    EXPECT_EQ(out.index, 2);
    out = run(view, 2, QStringLiteral("港区"));
    EXPECT_EQ(out.index, 5);
    EXPECT_EQ(desktop.beeps, 3);
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(SearchFixture, StartIsNeverExaminedAndEndsWithTheMessage)
{
    data.addEntry(0, QStringLiteral("a0"), false, {{store::Memo1, QStringLiteral("唯一")}});
    const GroupView view = data.view(0); // □ a0 is position 0
    // Without a selection the run starts at 0 and never looks at the first entry.
    SearchOutcome out = run(view, -1, QStringLiteral("唯一"));
    EXPECT_EQ(out.status, Status::Finished);
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Information);
    EXPECT_EQ(prompter.last().title, QStringLiteral("検索"));
    EXPECT_EQ(prompter.last().text, QStringLiteral("検索終了"));
    EXPECT_EQ(desktop.beeps, 0);
    // Keyword with an ideographic space: both halves, in either order; lines run together.
    out = run(view, 0, QStringLiteral("大阪　e3"));
    EXPECT_EQ(out.keywordText, QStringLiteral("大阪 e3"));
    EXPECT_EQ(out.index, 4); // □ e3 (position 0 is □ a0)
    out = run(view, 0, QStringLiteral("e1大阪"));
    EXPECT_EQ(out.status, Status::Found) << "file name runs into the first line";
    data.addEntry(0, QStringLiteral("z"), false,
                  {{store::Name2, QStringLiteral("花子")}, {store::Company, QStringLiteral("山田太郎")}});
    const GroupView more = data.view(0);
    out = run(more, 0, QStringLiteral("山田太郎z花子"));
    EXPECT_EQ(out.entry, unchecked(QStringLiteral("z"))) << "Company, Name1 and Name2 run together";
    // The check mark starts the searched text.
    out = run(view, 0, QStringLiteral("■"));
    EXPECT_EQ(out.status, Status::Finished);
    EXPECT_EQ(run(view, 0, QString()).status, Status::NoKeyword);
}

TEST_F(SearchFixture, EmptyOrSingleEntryGroupWithoutAllGroups)
{
    SearchOutcome out = run(data.view(1), -1, QStringLiteral("x"));
    EXPECT_EQ(out.status, Status::EmptyGroup);
    EXPECT_EQ(prompter.last().text, QStringLiteral("このグループには登録がありません"));
    EXPECT_EQ(prompter.last().title, QStringLiteral("検索"));
    data.addEntry(2, QStringLiteral("ひとり"), false);
    out = run(data.view(2), 0, QStringLiteral("TextEnd"));
    EXPECT_EQ(out.status, Status::Finished);
    EXPECT_EQ(prompter.calls().size(), 2u);
}

TEST_F(SearchFixture, AllGroupsGoesOnInTheFollowingGroupsInShownOrder)
{
    data.addEntry(7, QStringLiteral("b"), false,
                  {{store::Memo2, QStringLiteral("港区")}, {store::Mail, QStringLiteral("2")}});
    data.addEntry(7, QStringLiteral("c"), false,
                  {{store::Memo2, QStringLiteral("港区")}, {store::Mail, QStringLiteral("1")}});
    GroupView view = data.view(0);
    SearchOutcome out = run(view, 5, QStringLiteral("港区"), true);
    EXPECT_EQ(out.status, Status::Found);
    EXPECT_TRUE(out.movedGroups);
    EXPECT_EQ(out.group, 7);
    EXPECT_EQ(out.entry, unchecked(QStringLiteral("b")));
    EXPECT_EQ(out.view.fileG, data.list(7));

    // With the sorted view on, the following group is searched in its sorted order.
    BuildSortedView(view, SortChoice{4, KeyKind::Text}, QStringLiteral("メールアドレス"));
    const int e5 = int(view.sorted->names.indexOf(unchecked(QStringLiteral("e5"))));
    out = run(view, e5, QStringLiteral("港区"), true);
    EXPECT_EQ(out.group, 7);
    EXPECT_EQ(out.entry, unchecked(QStringLiteral("c")));
    EXPECT_EQ(out.index, 0);
    ASSERT_TRUE(out.view.sortedOn());
    EXPECT_EQ(out.view.sorted->names.first(), unchecked(QStringLiteral("c")));
}

TEST_F(SearchFixture, AllGroupsComesBackToTheStartingGroup)
{
    GroupView view = data.view(0);
    // Only e2 matches: from e2 itself the cycle ends where it began.
    SearchOutcome out = run(view, 2, QStringLiteral("e2 港区"), true);
    EXPECT_EQ(out.status, Status::Finished);
    EXPECT_TRUE(out.movedGroups);
    EXPECT_EQ(out.group, 0);
    EXPECT_EQ(out.view.fileG, data.list(0));
    // From e4 the run passes every group and finds e2 in the starting group again.
    out = run(view, 4, QStringLiteral("e2 港区"), true);
    EXPECT_EQ(out.status, Status::Found);
    EXPECT_EQ(out.group, 0);
    EXPECT_EQ(out.index, 2);
    // Starting in an empty group with every other group empty too.
    DataFolder empty;
    out = KeywordSearch(empty.view(3), -1, kGroups, QStringLiteral("x"), true, prompter, desktop);
    EXPECT_EQ(out.status, Status::Finished);
    EXPECT_EQ(out.group, 3);
    EXPECT_EQ(prompter.last().text, QStringLiteral("検索終了"));
    // An empty starting group with a match further on.
    out = run(data.view(9), -1, QStringLiteral("e5"), true);
    EXPECT_EQ(out.status, Status::Found);
    EXPECT_EQ(out.group, 0);
    EXPECT_EQ(out.entry, unchecked(QStringLiteral("e5")));
}

} // namespace
