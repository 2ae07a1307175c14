/*
 * Tests of the history list and of opening an entry from one of its lines. History keeps one line
 * per entry and group name, with the newest line on top. OpenHistoryEntry parses a line, shows
 * that line's group through the callback, and then looks the name up in the returned view. A
 * fixture records every group shown and every prompt, so each test can check both the outcome
 * status and what the user was shown.
 */
#include "listops/history.h"

#include "platform/testing/scriptedprompter.h"
#include "search_testdata.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace listops;
using namespace listopstest;
using platform::Prompter;
using platform::testing::ScriptedPrompter;
using Status = HistoryOpen::Status;

namespace {

TEST(History, NewestOnTopOneLinePerEntry)
{
    // The arguments are the entry file name, group number, group name, and whether the entry was
    // deleted. A line is the bare name, three blanks, then the group number and name in brackets.
    History history;
    history.AddHistory(checked(QStringLiteral("山田")), 0, QStringLiteral("取引先"), false);
    history.AddHistory(unchecked(QStringLiteral("佐藤")), 3, QStringLiteral("友人"), false);
    // The mark is not part of the line: the toggled entry keeps one line.
    history.AddHistory(unchecked(QStringLiteral("山田")), 0, QStringLiteral("取引先"), false);
    // Adding Yamada again moved its single line back to the top.
    EXPECT_EQ(history.lines(), (QStringList{QStringLiteral("山田   [0:取引先]"), QStringLiteral("佐藤   [3:友人]")}));
    // After a group rename the new line stands beside the old one.
    history.AddHistory(checked(QStringLiteral("佐藤")), 3, QStringLiteral("親戚"), false);
    EXPECT_EQ(history.top(), QStringLiteral("佐藤   [3:親戚]"));
    EXPECT_EQ(history.lines().size(), 3);
    // A delete only removes.
    history.AddHistory(checked(QStringLiteral("山田")), 0, QStringLiteral("取引先"), true);
    EXPECT_EQ(history.lines(), (QStringList{QStringLiteral("佐藤   [3:親戚]"), QStringLiteral("佐藤   [3:友人]")}));
    // A received line is inserted even though the same text is already listed, so the count goes
    // from 2 to 3.
    history.insertReceived(QStringLiteral("佐藤   [3:友人]"));
    EXPECT_EQ(history.lines().size(), 3);
}

struct HistoryFixture : ::testing::Test
{
    HistoryOpen open(const QString &line)
    {
        // 60 is the group count passed in; the malformed-lines test shows that group 60 is
        // refused. The callback records the group it is asked to show and returns a fresh view of
        // it.
        return OpenHistoryEntry(line, data.root(), 60, prompter, [this](int group) -> const GroupView & {
            shownGroups.push_back(group);
            view = data.view(group);
            return view;
        });
    }
    DataFolder data;
    ScriptedPrompter prompter;
    // Kept in the fixture so that the reference the callback returns outlives the callback call.
    GroupView view;
    std::vector<int> shownGroups;
};

TEST_F(HistoryFixture, LookupUnderEitherMarkCheckedFirst)
{
    data.addEntry(4, QStringLiteral("A"), false);
    data.addEntry(4, QStringLiteral("山田"), false);
    HistoryOpen out = open(QStringLiteral("山田   [4:旧名]"));
    EXPECT_EQ(out.status, Status::Found);
    EXPECT_EQ(out.fileName, unchecked(QStringLiteral("山田")));
    // Index 1 because A was added to group 4 first.
    EXPECT_EQ(out.index, 1);
    EXPECT_EQ(shownGroups, std::vector<int>{4});

    // Once the checked Yamada also exists it is found instead, at index 0, and no prompt is shown.
    data.addEntry(4, QStringLiteral("山田"), true);
    out = open(QStringLiteral("山田   [4:x]"));
    EXPECT_EQ(out.fileName, checked(QStringLiteral("山田")));
    EXPECT_EQ(out.index, 0);
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(HistoryFixture, MissingFileShowsTheGroupThenTheMessage)
{
    // A missing entry still shows its group first, and only then prompts with an information
    // message.
    HistoryOpen out = open(QStringLiteral("消えた   [2:x]"));
    EXPECT_EQ(out.status, Status::NotFound);
    EXPECT_EQ(shownGroups, std::vector<int>{2});
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Information);
    EXPECT_EQ(prompter.last().title, QStringLiteral("履歴"));
    EXPECT_EQ(prompter.last().text,
              QStringLiteral("ファイルが見つかりませんでした\r\n変更、削除、移動されている可能性があります"));
    // An empty line returns NoLine with no prompt, since the count stays at 1.
    EXPECT_EQ(open(QString()).status, Status::NoLine);
    EXPECT_EQ(prompter.calls().size(), 1u);
}

TEST_F(HistoryFixture, MalformedLinesAreRefusedBeforeAnythingHappens)
{
    data.addEntry(0, QStringLiteral("山田"), true);
    const QString lines[] = {
        QStringLiteral("山田 [0:x]"), // no three-blank separator
        QStringLiteral("山田"),
        QStringLiteral("山田   [60:x]"), // no such group
        QStringLiteral("山田   [99999999999999999999:x]"),
        QStringLiteral("山田   [x:0]"), // no number
        QStringLiteral("山田   [-1:x]"),
    };
    for (const QString &line : lines) {
        EXPECT_EQ(open(line).status, Status::Refused) << line.toStdString();
    }
    // No group is shown for any malformed line, but each one gets the same not-found prompt.
    EXPECT_TRUE(shownGroups.empty());
    EXPECT_EQ(prompter.calls().size(), std::size(lines));
    for (const auto &call : prompter.calls())
        EXPECT_EQ(call.text, historyNotFoundText());
    // The first "   [" splits; the name may itself hold blanks.
    data.addEntry(0, QStringLiteral("山田  2"), false);
    EXPECT_EQ(open(QStringLiteral("山田  2   [0:取引先]")).status, Status::Found);
}

TEST_F(HistoryFixture, EntryNotInTheShownListDoesNothingMore)
{
    data.addEntry(1, QStringLiteral("A"), false);
    HistoryOpen out =
        OpenHistoryEntry(QStringLiteral("A   [1:x]"), data.root(), 60, prompter, [this](int) -> const GroupView & {
            view = GroupView{}; // a list not yet re-read
            return view;
        });
    EXPECT_EQ(out.status, Status::NotListed);
    EXPECT_EQ(out.index, -1);
    EXPECT_TRUE(prompter.calls().empty());
}

} // namespace
