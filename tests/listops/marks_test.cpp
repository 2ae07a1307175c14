/*
 * Tests the check-mark operations on a group's entries: toggling one entry, checking all,
 * inverting, and checking by a keyword in a chosen field. Each test builds entries in a
 * DataFolder, takes a GroupView of one group and runs an operation. It then compares the view's
 * file list, its sorted list when one was built, and the recorded prompts. A rename is skipped
 * without any message when its target, the other-marked twin of the same name, already exists.
 */
#include "listops/marks.h"

#include "platform/testing/scriptedprompter.h"
#include "search_testdata.h"
#include "tests/support/tempdir.h"

#include <QFile>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace listops;
using namespace listopstest;
using platform::Prompter;
using platform::testing::ScriptedPrompter;

namespace {

const QString kCaption = QStringLiteral("Marbello[Wendaloomアプリ]");

TEST(ToggleCheck, PlainListReselectsThePositionTheEntryLeft)
{
    DataFolder data;
    data.addEntry(0, QStringLiteral("A"), true);
    data.addEntry(0, QStringLiteral("B"), true);
    data.addEntry(0, QStringLiteral("C"), false);
    GroupView view = data.view(0);
    ScriptedPrompter prompter;

    // ■ A becomes □ A, and the list is re-read in name order, so ■ B moves to the front.
    const ToggleOutcome out = ToggleCheck(view, 0, prompter, kCaption);
    EXPECT_TRUE(out.renamed);
    EXPECT_EQ(out.newName, unchecked(QStringLiteral("A")));
    EXPECT_EQ(view.fileG, (QStringList{checked(QStringLiteral("B")), unchecked(QStringLiteral("A")),
                                       unchecked(QStringLiteral("C"))}));
    EXPECT_EQ(out.select, 0); // now ■ B: the entry that holds the old position
    EXPECT_TRUE(prompter.calls().empty());
}

TEST(ToggleCheck, SortedViewChangesTheRowInPlace)
{
    DataFolder data;
    data.addEntry(0, QStringLiteral("A"), true, {{store::Mail, QStringLiteral("b@x")}});
    data.addEntry(0, QStringLiteral("B"), false, {{store::Mail, QStringLiteral("a@x")}});
    GroupView view = data.view(0);
    // Sorting on the mail field puts B (a@x) before A (b@x).
    BuildSortedView(view, SortChoice{4, KeyKind::Text}, QStringLiteral("メールアドレス"));
    ASSERT_EQ(view.sorted->names, (QStringList{unchecked(QStringLiteral("B")), checked(QStringLiteral("A"))}));
    ScriptedPrompter prompter;

    // In the sorted view the toggled row changes in place and keeps its position.
    const ToggleOutcome out = ToggleCheck(view, 0, prompter, kCaption);
    EXPECT_TRUE(out.renamed);
    EXPECT_EQ(out.select, 0);
    EXPECT_EQ(view.sorted->names, (QStringList{checked(QStringLiteral("B")), checked(QStringLiteral("A"))}));
    // A key row holds the key padded with blanks to ten characters (a@x plus seven blanks), then
    // ●, then the new entry name.
    EXPECT_EQ(view.sorted->keyRows[0], QStringLiteral("a@x       ●") + checked(QStringLiteral("B")));
    EXPECT_EQ(view.fileG, (QStringList{checked(QStringLiteral("A")), checked(QStringLiteral("B"))}));
}

TEST(ToggleCheck, NoSelectionClashAndVanishedFile)
{
    DataFolder data;
    data.addEntry(0, QStringLiteral("A"), true);
    data.addEntry(0, QStringLiteral("A"), false);
    GroupView view = data.view(0);
    ScriptedPrompter prompter;

    // An index of -1 means nothing is selected, which gives one warning titled with the caption.
    EXPECT_TRUE(ToggleCheck(view, -1, prompter, kCaption).noSelection);
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter.last().title, kCaption);
    EXPECT_EQ(prompter.last().text, QStringLiteral("チェックするデータを選択して下さい"));

    // Both marks of one name: nothing is renamed and nothing is said.
    const ToggleOutcome clash = ToggleCheck(view, 0, prompter, kCaption);
    EXPECT_FALSE(clash.renamed);
    EXPECT_EQ(clash.select, 0);
    EXPECT_EQ(data.list(0), (QStringList{checked(QStringLiteral("A")), unchecked(QStringLiteral("A"))}));
    EXPECT_EQ(prompter.calls().size(), 1u);

    // A file removed behind the list's back: the list is re-read, nothing else.
    QFile::remove(data.folder(0) + QLatin1Char('/') + unchecked(QStringLiteral("A")));
    // Index 1 is □ A, whose file is gone. The outcome reports missing, the list is re-read to the
    // one surviving file, and no prompt is added.
    const ToggleOutcome gone = ToggleCheck(view, 1, prompter, kCaption);
    EXPECT_TRUE(gone.missing);
    EXPECT_EQ(view.fileG, QStringList{checked(QStringLiteral("A"))});
    EXPECT_EQ(prompter.calls().size(), 1u);
}

TEST(BulkMarks, CheckAllAndInvertSkipClashesAndMarkUnmarkedNames)
{
    DataFolder data;
    data.addEntry(0, QStringLiteral("A"), true);
    data.addEntry(0, QStringLiteral("A"), false);
    data.addEntry(0, QStringLiteral("B"), true);
    data.addEntry(0, QStringLiteral("C"), false);
    // add() makes a name that carries neither mark.
    data.add(0, QStringLiteral("x  D"), record(QStringLiteral("D")));
    ScriptedPrompter prompter;

    GroupView view = data.view(0);
    // Inversion flips ■ B and □ C and checks the unmarked D. Both A entries stay as they are,
    // because each rename would collide with its twin.
    InvertChecks(view, prompter, kCaption);
    EXPECT_EQ(view.fileG,
              (QStringList{checked(QStringLiteral("A")), checked(QStringLiteral("C")), checked(QStringLiteral("D")),
                           unchecked(QStringLiteral("A")), unchecked(QStringLiteral("B"))}));

    const BulkMarkOutcome all = CheckAll(view, prompter, kCaption);
    EXPECT_EQ(all.renamed, 1); // only □ B; □ A has its checked twin
    EXPECT_EQ(view.fileG,
              (QStringList{checked(QStringLiteral("A")), checked(QStringLiteral("B")), checked(QStringLiteral("C")),
                           checked(QStringLiteral("D")), unchecked(QStringLiteral("A"))}));
    EXPECT_TRUE(prompter.calls().empty());
}

TEST(BulkMarks, ActiveSortedViewIsRebuilt)
{
    DataFolder data;
    data.addEntry(0, QStringLiteral("A"), false, {{store::Mail, QStringLiteral("2")}});
    data.addEntry(0, QStringLiteral("B"), false, {{store::Mail, QStringLiteral("1")}});
    GroupView view = data.view(0);
    BuildSortedView(view, SortChoice{4, KeyKind::Text}, QStringLiteral("メールアドレス"));
    ScriptedPrompter prompter;
    // Both entries are checked; the active sorted view is rebuilt and keeps the mail-key order, B
    // (1) before A (2).
    CheckAll(view, prompter, kCaption);
    ASSERT_TRUE(view.sortedOn());
    EXPECT_EQ(view.sorted->names, (QStringList{checked(QStringLiteral("B")), checked(QStringLiteral("A"))}));
}

TEST(BulkMarks, RefusedRenamesEndWithOneWarningAndTheListReRead)
{
    DataFolder data;
    data.addEntry(0, QStringLiteral("A"), false);
    data.addEntry(0, QStringLiteral("B"), false);
    GroupView view = data.view(0);
    ScriptedPrompter prompter;
    BulkMarkOutcome out;
    {
        // For its lifetime the guard makes the group folder refuse renames; the test is skipped
        // where that cannot be done.
        testsupport::UnwritableFolder locked(data.folder(0));
        if (!locked.active())
            GTEST_SKIP() << "this file system cannot refuse renames to this user";
        out = CheckAll(view, prompter, kCaption);
    }
    // Both renames fail and the re-read list still shows the unchecked names. The failures are
    // gathered into one warning that states the count.
    EXPECT_EQ(out.failed, 2);
    EXPECT_EQ(view.fileG, (QStringList{unchecked(QStringLiteral("A")), unchecked(QStringLiteral("B"))}));
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
    EXPECT_TRUE(prompter.last().text.startsWith(QStringLiteral("チェックを変更できなかったデータが2件あります")));
}

TEST(ConditionalCheck, MarksByTheChosenFieldAndClearsTheRest)
{
    DataFolder data;
    data.addEntry(0, QStringLiteral("山田太郎"), false,
                  {{store::Address1, QStringLiteral("東京都港区")}, {store::Address2, QStringLiteral("芝1")}});
    data.addEntry(0, QStringLiteral("太郎山田"), false);
    data.addEntry(0, QStringLiteral("佐藤"), true, {{store::Memo1, QStringLiteral("山田さんの紹介")}});
    data.addEntry(0, QStringLiteral("鈴木"), true, {{store::Mail, QStringLiteral("s@x")}});
    data.add(0, QStringLiteral("x  山田"), record(QStringLiteral("山田")));
    GroupView view = data.view(0);
    ScriptedPrompter prompter;

    // Position 5 is Name1. The keyword is passed by reference and normalized in place.
    QString keyword = QStringLiteral("山田　太郎"); // typed with an ideographic space
    ConditionalCheck(view, 5, keyword, prompter);
    EXPECT_EQ(keyword, QStringLiteral("山田 太郎"));
    // Both halves match in either order, so both 太郎 and 山田 entries are checked. 佐藤 is cleared
    // because its match lies in Memo1, and the unmarked name is left unmarked.
    EXPECT_EQ(view.fileG, (QStringList{QStringLiteral("x  山田"), checked(QStringLiteral("太郎山田")),
                                       checked(QStringLiteral("山田太郎")), unchecked(QStringLiteral("佐藤")),
                                       unchecked(QStringLiteral("鈴木"))}));

    // Across Address1 and Address2.
    keyword = QStringLiteral("港区芝");
    // Position 3 runs Address1 and Address2 together, so 港区芝 matches only across the two lines of
    // 山田太郎.
    ConditionalCheck(view, 3, keyword, prompter);
    EXPECT_TRUE(view.fileG.contains(checked(QStringLiteral("山田太郎"))));
    EXPECT_EQ(view.fileG.filter(QString(store::kChecked)).size(), 1);

    // An empty keyword checks the entries whose field is empty.
    keyword.clear();
    // Position 8 is the mail field. An empty keyword checks the entries with no mail, while 鈴木,
    // which has one, stays unchecked.
    ConditionalCheck(view, 8, keyword, prompter);
    EXPECT_EQ(view.fileG, (QStringList{QStringLiteral("x  山田"), checked(QStringLiteral("佐藤")),
                                       checked(QStringLiteral("太郎山田")), checked(QStringLiteral("山田太郎")),
                                       unchecked(QStringLiteral("鈴木"))}));
    // ... and with "すべての項目" none, since the text always holds the file name.
    keyword = QStringLiteral(" ");
    // The blank keyword checks nothing in position 0, so the three entries checked by the previous
    // run are cleared, giving renamed 3.
    const ConditionalOutcome none = ConditionalCheck(view, 0, keyword, prompter);
    EXPECT_EQ(none.renamed, 3);
    EXPECT_EQ(view.fileG.filter(QString(store::kChecked)).size(), 0);
    // A keyword with a comma never meets the escaped comma.
    data.addEntry(0, QStringLiteral("井上"), false, {{store::Data2, QStringLiteral("a,b")}});
    // The entry was added behind the view's back, so the view must be re-read before the next run.
    view.reread();
    keyword = QStringLiteral("a,b");
    // Position 13 is Data2, whose comma is stored escaped, so a keyword with a literal comma
    // cannot match it.
    ConditionalCheck(view, 13, keyword, prompter);
    EXPECT_EQ(view.fileG.filter(QString(store::kChecked)).size(), 0);
    EXPECT_TRUE(prompter.calls().empty());
}

TEST(ConditionalCheck, ClashEmptyGroupAndSortedShownList)
{
    DataFolder data;
    ScriptedPrompter prompter;
    // An empty group reports emptyGroup with an information prompt under the operation's own
    // title.
    GroupView empty = data.view(1);
    QString keyword = QStringLiteral("x");
    EXPECT_TRUE(ConditionalCheck(empty, 0, keyword, prompter).emptyGroup);
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Information);
    EXPECT_EQ(prompter.last().title, QStringLiteral("条件チェック"));
    EXPECT_EQ(prompter.last().text, QStringLiteral("このグループには登録がありません"));

    data.addEntry(0, QStringLiteral("A"), true, {{store::Mail, QStringLiteral("2")}});
    data.addEntry(0, QStringLiteral("A"), false, {{store::Mail, QStringLiteral("2")}});
    data.addEntry(0, QStringLiteral("B"), false, {{store::Mail, QStringLiteral("1")}});
    GroupView view = data.view(0);
    BuildSortedView(view, SortChoice{4, KeyKind::Text}, QStringLiteral("メールアドレス"));
    keyword = QStringLiteral("B");
    // Matching B on Name1 checks □ B. ■ A would be cleared, but □ A already exists, so ■ A keeps
    // its mark.
    ConditionalCheck(view, 5, keyword, prompter);
    // ■ A cannot become □ A: its twin exists.
    EXPECT_EQ(data.list(0), (QStringList{checked(QStringLiteral("A")), checked(QStringLiteral("B")),
                                         unchecked(QStringLiteral("A"))}));
    EXPECT_EQ(view.sorted->names, (QStringList{checked(QStringLiteral("B")), checked(QStringLiteral("A")),
                                               unchecked(QStringLiteral("A"))}));
    EXPECT_EQ(prompter.calls().size(), 1u);
}

} // namespace
