/*
 * End-to-end tests of the bulk group operations, driven through a temporary data folder and a
 * scripted prompter that records every message and gives back set answers. Each test lays entry
 * files and pictures into numbered group folders with the Folder helper, runs RenameGroup,
 * BulkCopy or BulkDelete, and then checks three things: which prompts came in what order, the
 * counts in the returned BulkOutcome, and the exact set of file names left on disk. The copy and
 * delete tests show the order these operations keep: a refusing warning comes before any change,
 * then a Yes/No question, then the work, then one closing or failure message.
 */
#include "listops/groupops.h"

#include "picture/picturename.h"
#include "platform/testing/scriptedprompter.h"
#include "store/datafolder.h"
#include "store/record.h"
#include "store/recordnames.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace listops;
using platform::Prompter;
using platform::testing::ScriptedPrompter;

namespace {

// Passed as the caption of every operation; the tests check that each prompt carries it as its
// title.
const QString kCaption = QStringLiteral("Marbello[Wendaloomアプリ]");

// Builds the file name of a checked entry as mark, gap, then name, so the same name can stand in
// one folder under both marks.
QString on(const QString &name)
{
    return QString(store::kChecked) + store::kNameGap + name;
}
QString off(const QString &name)
{
    return QString(store::kUnchecked) + store::kNameGap + name;
}

// A data folder with the layout made, and helpers to lay entries and pictures into it.
struct Folder
{
    testsupport::TempDir dir;
    // Runs in the constructor, so every test starts with the data layout already made under a
    // fresh temporary root.
    Folder() { store::EnsureDataLayout(dir.root()); }
    QString root() const { return dir.root(); }
    QString entryPath(int group, const QString &entry) const { return store::EntryPath(root(), group, entry); }
    void put(int group, const QString &entry, const QByteArray &bytes) const
    {
        // Writes through a path relative to the root that the test spells out itself, while
        // entryPath asks the store for the full path.
        dir.writeBytes(QStringLiteral("Tiv_Data/Gro%1/").arg(group) + entry, bytes);
    }
    void putPicture(int group, const QString &entry, const QByteArray &bytes) const
    {
        // PictureFileName gives a full path; cutting off the root's length leaves the relative
        // path that writeBytes expects.
        dir.writeBytes(picture::PictureFileName(root(), group, entry).mid(root().size()), bytes);
    }
    QByteArray bytes(int group, const QString &entry) const
    {
        return dir.readBytes(QStringLiteral("Tiv_Data/Gro%1/").arg(group) + entry);
    }
    QByteArray picture(int group, const QString &entry) const
    {
        return dir.readBytes(picture::PictureFileName(root(), group, entry).mid(root().size()));
    }
    bool hasPicture(int group, const QString &entry) const
    {
        return QFileInfo::exists(picture::PictureFileName(root(), group, entry));
    }
    // Every name in the folder, hidden ones included, so a left-over temporary file shows.
    QStringList allNames(const QString &folder) const
    {
        // Sorting by name makes the list comparable with a fixed expected list.
        return QDir(dir.path(folder))
            .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

// The text of the Yes/No question that a copy asks before it does any work.
const QString kCopyQuestion = QStringLiteral("一括コピーを実行します。すでにコピー先に同じお名前のデータが存在する場合"
                                             "は上書きコピーされます。\r\nコピーを実行しますか？");

} // namespace

// Row one turns the slash into its full-width form, row two turns the backslash and letters into
// full-width forms, blanks stay, an empty name stays empty, and a line break is dropped.
TEST(GroupOps, RenameMakesTheNameSafeAndReplacesOnlyTheCurrentGroup)
{
    const QStringList names{QStringLiteral("家族"), QStringLiteral("友人"), QStringLiteral("会社")};
    struct Row
    {
        QString typed, expected;
    } rows[] = {
        {QStringLiteral("仕事/私用"), QStringLiteral("仕事／私用")},
        {QStringLiteral("a\\b"), QStringLiteral("ａ￥ｂ")},
        {QStringLiteral("取引先 2024"), QStringLiteral("取引先 2024")},
        {QString(), QString()},
        {QStringLiteral("年賀\r\n状"), QStringLiteral("年賀状")},
    };
    for (const Row &r : rows) {
        // Index 1 is the current group, so only the middle name may change.
        const RenameOutcome out = RenameGroup(names, 1, r.typed);
        EXPECT_EQ(out.newName, r.expected) << r.typed.toStdString();
        EXPECT_EQ(out.groupNames, (QStringList{names[0], r.expected, names[2]}));
    }
}

// xC has neither mark, yet MarkedOnly keeps it, so that option drops only unchecked entries rather
// than keeping only checked ones.
TEST(GroupOps, OptionsTakeEntriesInListOrder)
{
    const QStringList fileG{on(QStringLiteral("A")), off(QStringLiteral("B")), QStringLiteral("xC"),
                            on(QStringLiteral("D"))};
    EXPECT_EQ(takenEntries(fileG, BulkOption::All), fileG);
    EXPECT_EQ(takenEntries(fileG, BulkOption::MarkedOnly),
              (QStringList{on(QStringLiteral("A")), QStringLiteral("xC"), on(QStringLiteral("D"))}));
    EXPECT_TRUE(takenEntries(fileG, BulkOption::None).isEmpty());
}

// The first row shows that the same-group check comes before the option check: with target 3 and
// no option, the same-group warning is still the one shown.
TEST(GroupOps, CopyStopsWithItsMessagesBeforeTouchingAnything)
{
    Folder f;
    f.put(3, on(QStringLiteral("A")), "a");
    const QStringList fileG{on(QStringLiteral("A"))};
    struct Row
    {
        const char *what;
        int target;
        BulkOption option;
        QString message;
    } rows[] = {
        {"same group, even before an option is chosen", 3, BulkOption::None,
         QStringLiteral("同じグループへのコピーはできません")},
        {"same group with an option", 3, BulkOption::All, QStringLiteral("同じグループへのコピーはできません")},
        {"no option", 12, BulkOption::None, QStringLiteral("コピー方式を選択して下さい")},
    };
    for (const Row &r : rows) {
        ScriptedPrompter p;
        const BulkOutcome out = BulkCopy({f.root(), 3, r.target, fileG, r.option}, p, kCaption);
        EXPECT_FALSE(out.ran) << r.what;
        // Exactly one prompt per row means the operation stops at the warning and asks nothing
        // more.
        ASSERT_EQ(p.calls().size(), 1u) << r.what;
        EXPECT_EQ(p.last().icon, Prompter::Icon::Warning) << r.what;
        EXPECT_EQ(p.last().title, kCaption) << r.what;
        EXPECT_EQ(p.last().text, r.message) << r.what;
    }
    // Answering No to the question must leave the target folder with no names at all.
    ScriptedPrompter no;
    no.answer(Prompter::Answer::No);
    EXPECT_FALSE(BulkCopy({f.root(), 3, 12, fileG, BulkOption::All}, no, kCaption).ran);
    EXPECT_EQ(no.last().text, kCopyQuestion);
    EXPECT_EQ(no.last().icon, Prompter::Icon::None);
    EXPECT_EQ(no.last().buttons, Prompter::Buttons::YesNo);
    EXPECT_TRUE(f.allNames(QStringLiteral("Tiv_Data/Gro12")).isEmpty());
}

// Source group 3, target group 12. A target entry is matched by its name part, so a different mark
// there is replaced too.
TEST(GroupOps, CopyReplacesTheTargetEntryWhateverItsMarkAndCopiesPictures)
{
    Folder f;
    const QString a = on(QStringLiteral("A")), b = off(QStringLiteral("B")), c = on(QStringLiteral("C"));
    f.put(3, a, "new A");
    f.put(3, b, "new B");
    f.put(3, c, "new C");
    f.putPicture(3, a, "picture A");
    // The target holds the other mark of A and B, a picture of C that the source lacks.
    f.put(12, off(QStringLiteral("A")), "old A");
    f.put(12, on(QStringLiteral("B")), "old B");
    f.putPicture(12, c, "old picture C");
    // List order a, c, b; MarkedOnly takes a and c, which gives done == 2.
    const QStringList fileG{a, c, b};

    ScriptedPrompter p;
    p.answer(Prompter::Answer::Yes);
    int reported = 0;
    RunHooks hooks;
    // The hook records how many prompts have been shown when it runs. A count of 1, only the
    // question, shows the hook comes before the completion message.
    hooks.beforeReport = [&](const BulkOutcome &) { reported = int(p.calls().size()); };
    const BulkOutcome marked = BulkCopy({f.root(), 3, 12, fileG, BulkOption::MarkedOnly}, p, kCaption, hooks);
    EXPECT_TRUE(marked.ran);
    EXPECT_EQ(marked.done, 2);
    EXPECT_EQ(reported, 1); // the panel goes before the closing message
    EXPECT_EQ(p.last().text, QStringLiteral("一括コピーが完了しました"));
    EXPECT_EQ(p.last().icon, Prompter::Icon::None);
    EXPECT_EQ(p.last().title, kCaption);
    EXPECT_EQ(f.bytes(12, a), QByteArray("new A"));
    // The target's unchecked A is gone because the copy of the checked A replaced it.
    EXPECT_FALSE(QFileInfo::exists(f.entryPath(12, off(QStringLiteral("A")))));
    EXPECT_EQ(f.bytes(12, on(QStringLiteral("B"))), QByteArray("old B")); // not taken
    EXPECT_EQ(f.picture(12, a), QByteArray("picture A"));
    // The picture name is built from the group number and the name without its mark.
    EXPECT_TRUE(picture::PictureFileName(f.root(), 12, a).endsWith(QStringLiteral("/12 A")));
    // C has no picture in the source, so the target's own picture of C is left as it was.
    EXPECT_EQ(f.picture(12, c), QByteArray("old picture C"));

    // A file name without a mark replaces only its own name in the target, not the entry A.
    const QString stray = QStringLiteral("x  A");
    f.put(3, stray, "plain");
    ScriptedPrompter plain;
    plain.answer(Prompter::Answer::Yes);
    BulkCopy({f.root(), 3, 12, {stray}, BulkOption::MarkedOnly}, plain, kCaption);
    EXPECT_EQ(f.bytes(12, stray), QByteArray("plain"));
    EXPECT_EQ(f.bytes(12, a), QByteArray("new A"));
    // Removed so that the later listings of both folders hold only a, c and b.
    QFile::remove(f.entryPath(12, stray));
    QFile::remove(f.entryPath(3, stray));

    // Copying again, all of them: the pictures and entries are replaced, B changes its mark.
    f.putPicture(3, a, "picture A2");
    f.put(3, a, "new A2");
    ScriptedPrompter again;
    again.answer(Prompter::Answer::Yes);
    // All takes all three entries. B's checked copy in the target is then replaced by the source's
    // unchecked B.
    EXPECT_EQ(BulkCopy({f.root(), 3, 12, fileG, BulkOption::All}, again, kCaption).done, 3);
    EXPECT_EQ(f.bytes(12, a), QByteArray("new A2"));
    EXPECT_EQ(f.picture(12, a), QByteArray("picture A2"));
    EXPECT_EQ(f.bytes(12, b), QByteArray("new B"));
    EXPECT_FALSE(QFileInfo::exists(f.entryPath(12, on(QStringLiteral("B")))));
    EXPECT_EQ(f.allNames(QStringLiteral("Tiv_Data/Gro12")), (QStringList{a, c, b}));
    // The source is untouched.
    EXPECT_EQ(f.allNames(QStringLiteral("Tiv_Data/Gro3")), (QStringList{a, c, b}));
}

// B is listed but no longer exists, and a directory stands at C's target path. A and D still copy,
// so done is 2 and there are 2 failures.
TEST(GroupOps, CopyThatFailsHalfWayKeepsTheTargetsEntriesAndReportsThem)
{
    Folder f;
    const QString a = on(QStringLiteral("A")), b = on(QStringLiteral("B")), c = on(QStringLiteral("C")),
                  d = on(QStringLiteral("D"));
    f.put(3, a, "new A");
    f.put(3, c, "new C");
    f.put(3, d, "new D");
    // B was listed but has gone from the folder meanwhile; in the target a folder stands where
    // the copy of C must go. The target's own entries of both must survive.
    f.put(12, off(QStringLiteral("B")), "old B");
    f.put(12, off(QStringLiteral("C")), "old C");
    // A directory at the exact path the copy of c would take makes that single copy fail.
    QDir().mkpath(f.entryPath(12, c));

    ScriptedPrompter p;
    p.answer(Prompter::Answer::Yes);
    const BulkOutcome out = BulkCopy({f.root(), 3, 12, {a, b, c, d}, BulkOption::All}, p, kCaption);
    EXPECT_TRUE(out.ran);
    EXPECT_EQ(out.done, 2);
    ASSERT_EQ(out.failures.size(), 2u);
    // The target's old entries survive, so an entry of the same name is replaced only after its
    // new copy has landed.
    EXPECT_EQ(f.bytes(12, off(QStringLiteral("B"))), QByteArray("old B"));
    EXPECT_EQ(f.bytes(12, off(QStringLiteral("C"))), QByteArray("old C"));
    EXPECT_EQ(f.bytes(12, a), QByteArray("new A"));
    EXPECT_EQ(f.bytes(12, d), QByteArray("new D"));
    // No temporary file is left behind.
    EXPECT_EQ(f.allNames(QStringLiteral("Tiv_Data/Gro12")),
              (QStringList{a, c, d, off(QStringLiteral("B")), off(QStringLiteral("C"))}));
    EXPECT_EQ(p.last().icon, Prompter::Icon::Warning);
    EXPECT_EQ(p.last().title, kCaption);
    // The report has a lead line with the failure count, then one line per failure: entry file
    // name, a colon, then the reason.
    EXPECT_EQ(p.last().text,
              QStringLiteral("一括コピーを実行しましたが、コピーできなかったデータがあります（2件）。\r\n"
                             "コピーできなかったデータは、コピー先の同じお名前のデータが元のまま残っています。\r\n") +
                  b + QStringLiteral("：ファイルが見つかりません\r\n") + c +
                  QStringLiteral("：同じ名前のフォルダがあります"));
}

TEST(GroupOps, FailureReportListsTwentyAndCountsTheRest)
{
    std::vector<BulkFailure> failures;
    for (int i = 0; i < 23; ++i)
        failures.push_back({QStringLiteral("E%1").arg(i), QStringLiteral("r")});
    const QStringList lines = failureReportText(QStringLiteral("lead"), failures).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines[20], QStringLiteral("E19：r"));
    EXPECT_EQ(lines[21], QStringLiteral("ほか3件"));
}

TEST(GroupOps, DeleteTakesEntriesAndPicturesByOption)
{
    Folder f;
    const QString a = on(QStringLiteral("A")), b = off(QStringLiteral("B")), gone = on(QStringLiteral("G"));
    auto setUp = [&] {
        f.put(5, a, "a");
        f.put(5, b, "b");
        f.putPicture(5, a, "pa");
        f.putPicture(5, b, "pb");
    };
    {
        ScriptedPrompter p;
        // With no option chosen, delete stops at a warning and removes nothing.
        EXPECT_FALSE(BulkDelete({f.root(), 5, {a, b}, BulkOption::None}, p, kCaption).ran);
        EXPECT_EQ(p.last().text, QStringLiteral("削除方式を選択して下さい"));
        EXPECT_EQ(p.last().icon, Prompter::Icon::Warning);
    }
    setUp();
    {
        ScriptedPrompter p;
        p.answer(Prompter::Answer::No);
        // Answering No keeps both entries, as the re-read list shows.
        EXPECT_FALSE(BulkDelete({f.root(), 5, {a, b}, BulkOption::All}, p, kCaption).ran);
        EXPECT_EQ(p.last().text, QStringLiteral("一括削除を実行しますか？"));
        EXPECT_EQ(p.last().icon, Prompter::Icon::None);
        EXPECT_EQ(p.last().buttons, Prompter::Buttons::YesNo);
        EXPECT_EQ(RefreshList(f.root(), 5), (QStringList{a, b}));
    }
    {
        // A listed entry that has gone meanwhile is skipped without a word.
        ScriptedPrompter p;
        p.answer(Prompter::Answer::Yes);
        // B is unchecked, so MarkedOnly keeps it. The entry gone does not exist, and it still
        // gives the plain completion message, not a failure report.
        const BulkOutcome out = BulkDelete({f.root(), 5, {a, gone, b}, BulkOption::MarkedOnly}, p, kCaption);
        EXPECT_TRUE(out.ran);
        EXPECT_EQ(p.last().text, QStringLiteral("一括削除が完了しました"));
        EXPECT_EQ(p.last().icon, Prompter::Icon::None);
        EXPECT_EQ(RefreshList(f.root(), 5), (QStringList{b}));
        EXPECT_FALSE(f.hasPicture(5, a));
        EXPECT_TRUE(f.hasPicture(5, b));
    }
    // Entries and pictures are laid again so the All run starts from both entries present.
    setUp();
    {
        ScriptedPrompter p;
        p.answer(Prompter::Answer::Yes);
        BulkDelete({f.root(), 5, {a, b}, BulkOption::All}, p, kCaption);
        EXPECT_TRUE(RefreshList(f.root(), 5).isEmpty());
        EXPECT_FALSE(f.hasPicture(5, a));
        EXPECT_FALSE(f.hasPicture(5, b));
    }
}

TEST(GroupOps, DeleteGoesOnPastAFileItCannotDeleteAndKeepsItsPicture)
{
    Folder f;
    const QString a = on(QStringLiteral("A")), stuck = on(QStringLiteral("S")), c = on(QStringLiteral("C"));
    f.put(5, a, "a");
    f.put(5, c, "c");
    // A directory at the entry path stands in the way of the file removal for this one entry.
    QDir().mkpath(f.entryPath(5, stuck)); // cannot be removed as a file
    f.putPicture(5, stuck, "ps");
    ScriptedPrompter p;
    p.answer(Prompter::Answer::Yes);
    const BulkOutcome out = BulkDelete({f.root(), 5, {a, stuck, c}, BulkOption::All}, p, kCaption);
    // A and C are deleted around the stuck entry, so the loop continues after a failure.
    EXPECT_EQ(out.done, 2);
    ASSERT_EQ(out.failures.size(), 1u);
    EXPECT_EQ(out.failures[0].entry, stuck);
    // The stuck entry's picture stays, so a picture is removed only after its entry is removed.
    EXPECT_TRUE(f.hasPicture(5, stuck));
    EXPECT_FALSE(QFileInfo::exists(f.entryPath(5, c)));
    EXPECT_EQ(p.last().icon, Prompter::Icon::Warning);
    EXPECT_TRUE(p.last().text.startsWith(
        QStringLiteral("一括削除を実行しましたが、削除できなかったデータがあります（1件）。\r\n") + stuck));
}

TEST(GroupOps, CopyOfBothMarksOfOneNameLeavesOnlyTheLaterInTheTarget)
{
    // The source holds the same name under both marks; each copy replaces the entry of that
    // name part in the target whatever its mark, so the later one in list order is what stays.
    const QString a = on(QStringLiteral("A")), aOff = off(QStringLiteral("A"));
    // Run once with an empty target and once with the target already holding the unchecked A.
    for (const bool targetHadIt : {false, true}) {
        Folder f;
        f.put(3, a, "marked A");
        f.put(3, aOff, "unmarked A");
        if (targetHadIt)
            f.put(12, aOff, "old A");
        ScriptedPrompter p;
        p.answer(Prompter::Answer::Yes);
        const BulkOutcome out = BulkCopy({f.root(), 3, 12, {a, aOff}, BulkOption::All}, p, kCaption);
        EXPECT_EQ(out.done, 2) << targetHadIt;
        // Either way the target ends with the single unchecked A, the later of the two in list
        // order.
        EXPECT_EQ(f.allNames(QStringLiteral("Tiv_Data/Gro12")), QStringList{aOff}) << targetHadIt;
        EXPECT_EQ(f.bytes(12, aOff), QByteArray("unmarked A")) << targetHadIt;
        EXPECT_EQ(p.last().text, QStringLiteral("一括コピーが完了しました"));
    }
}
