/*
 * Checks the sort helpers in listops against a temporary data folder. The checks cover
 * ten-character sort keys, the sort label text, the ordering BuildSortedView produces, its
 * progress reports, the row helpers used after a delete, and SortCollator's order. Each view test
 * writes entries with DataFolder::addEntry and takes a GroupView through view(), which rereads the
 * folder. It then runs BuildSortedView and reads view.sorted->names and keyRows, whose rows stay
 * index-aligned with the names.
 */
#include "listops/sort.h"

#include "search_testdata.h"
#include "store/recordnames.h"

#include <gtest/gtest.h>

using namespace listops;
using namespace listopstest;

namespace {

// Number keys are right-aligned in ten characters and text keys left-aligned. A longer value keeps
// only its first ten characters whatever the kind, so the eleven-character address loses "目". The
// label adds "(数値)" or "(文字列)" for items 5 and 7, but not for item 1.
TEST(SortKey, TenCharactersLeftOrRightAligned)
{
    EXPECT_EQ(SortKey(QStringLiteral("9"), KeyKind::Number), QStringLiteral("         9"));
    EXPECT_EQ(SortKey(QStringLiteral("3.5"), KeyKind::Number), QStringLiteral("       3.5"));
    EXPECT_EQ(SortKey(QStringLiteral("9"), KeyKind::Text), QStringLiteral("9         "));
    EXPECT_EQ(SortKey(QString(), KeyKind::Text), QString(10, QLatin1Char(' ')));
    EXPECT_EQ(SortKey(QStringLiteral("東京都港区芝公園四丁目"), KeyKind::Number),
              QStringLiteral("東京都港区芝公園四丁"));
    EXPECT_EQ(sortLabelText(QStringLiteral("郵便番号"), SortChoice{1, KeyKind::Number}),
              QStringLiteral("並べ替え：郵便番号"));
    EXPECT_EQ(sortLabelText(QStringLiteral("誕生日"), SortChoice{7, KeyKind::Number}),
              QStringLiteral("並べ替え：誕生日(数値)"));
    EXPECT_EQ(sortLabelText(QStringLiteral("データ 1"), SortChoice{5, KeyKind::Text}),
              QStringLiteral("並べ替え：データ 1(文字列)"));
}

// Sorts one entry per value of Data1 (entry names e0, e1, ... in the order given) and returns
// the Data1 values in the sorted order.
QStringList sortedValues(const QStringList &values, KeyKind kind, int item = 5)
{
    // Each call builds its own temporary folder, so entries never carry over between calls.
    DataFolder data;
    for (int i = 0; i < values.size(); ++i)
        data.addEntry(0, QStringLiteral("e") + QString::number(i), false,
                      {{store::RecordField(sortItemField(item)), values[i]}});
    GroupView view = data.view(0);
    // The label text "x" is passed only to fill the outcome's label; this helper reads nothing but
    // the order.
    BuildSortedView(view, SortChoice{item, kind}, QStringLiteral("x"));
    QStringList out;
    // Entry names are a one-character mark, a two-blank gap, then "e" and the index, so mid(4)
    // leaves the index into values.
    for (const QString &name : view.sorted->names)
        out.append(values[name.mid(4).toInt()]);
    return out;
}

TEST(BuildSortedView, NumbersTextCaseAndEmptyFields)
{
    // The keys are compared as strings with blank before digits. Right-aligned, "9" has the most
    // leading blanks and comes first. Left-aligned, "10" + blanks beats "100", and "9" comes last.
    const QStringList numbers = {QStringLiteral("100"), QStringLiteral("9"), QStringLiteral("10")};
    EXPECT_EQ(sortedValues(numbers, KeyKind::Number),
              (QStringList{QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("100")}));
    EXPECT_EQ(sortedValues(numbers, KeyKind::Text),
              (QStringList{QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("9")}));
    // "        10" has a blank at position 7 where "       3.5" has "3", so 10 sorts before 3.5
    // even as a number key.
    EXPECT_EQ(sortedValues({QStringLiteral("3.5"), QStringLiteral("10")}, KeyKind::Number),
              (QStringList{QStringLiteral("10"), QStringLiteral("3.5")}));
    // Empty first; a leading ● sorts as the symbol it is; upper and lower case together.
    EXPECT_EQ(sortedValues({QStringLiteral("cherry"), QStringLiteral("apple"), QString(), QStringLiteral("Banana"),
                            QStringLiteral("●x")},
                           KeyKind::Text),
              (QStringList{QString(), QStringLiteral("●x"), QStringLiteral("apple"), QStringLiteral("Banana"),
                           QStringLiteral("cherry")}));
    // The first five items are keyed as text whatever the key kind says.
    EXPECT_EQ(sortedValues(numbers, KeyKind::Number, 1),
              (QStringList{QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("9")}));
}

TEST(BuildSortedView, EqualKeysFollowTheFileNameMarkFirst)
{
    DataFolder data;
    // The three addresses differ only in the eleventh character, which the key drops, so all keys
    // tie. The order then follows the file name: ■ before □ (see the collator test), then B before
    // Z.
    data.addEntry(0, QStringLiteral("Z"), true, {{store::Address1, QStringLiteral("東京都港区芝公園四丁目1")}});
    data.addEntry(0, QStringLiteral("A"), false, {{store::Address1, QStringLiteral("東京都港区芝公園四丁目2")}});
    data.addEntry(0, QStringLiteral("B"), true,
                  {{store::Address1, QStringLiteral("東京都港区芝公園四丁目3")}, {store::Phone1, QStringLiteral("1")}});
    GroupView view = data.view(0);
    BuildSortedView(view, SortChoice{2, KeyKind::Number}, QStringLiteral("住所"));
    EXPECT_EQ(view.sorted->names, (QStringList{checked(QStringLiteral("B")), checked(QStringLiteral("Z")),
                                               unchecked(QStringLiteral("A"))}));
    // A key row is the ten-character key, "●", then the file name. That is why equal keys fall
    // back to the name order.
    EXPECT_EQ(view.sorted->keyRows[0], QStringLiteral("東京都港区芝公園四丁●") + checked(QStringLiteral("B")));
    // "電話" takes Phone1 only.
    BuildSortedView(view, SortChoice{3, KeyKind::Number}, QStringLiteral("電話"));
    // Only B has Phone1 set. The other two get an all-blank key, which sorts first, so B moves to
    // the end.
    EXPECT_EQ(view.sorted->names.last(), checked(QStringLiteral("B")));
}

TEST(BuildSortedView, ProgressPhasesEmptyGroupAndRowEdits)
{
    DataFolder data;
    GroupView empty = data.view(0);
    // An empty group still turns the sorted view on and still builds the label, but reports empty
    // and asks for no editor clear.
    const SortOutcome none = BuildSortedView(empty, SortChoice{5, KeyKind::Number}, QStringLiteral("データ 1"));
    EXPECT_TRUE(none.empty);
    EXPECT_FALSE(none.clearEditor());
    EXPECT_TRUE(empty.sortedOn());
    EXPECT_EQ(none.labelText, QStringLiteral("並べ替え：データ 1(数値)"));

    // e0 to e5 get Data1 values 6 down to 1, so e0 holds the largest and ends last. The
    // older-layout file added next carries "0" on its Data1 line, so it sorts first.
    for (int i = 0; i < 6; ++i)
        data.addEntry(0, QStringLiteral("e") + QString::number(i), false, {{store::Data1, QString::number(6 - i)}});
    // An older-layout file: Data1 is line 11.
    data.dir.writeLines(QStringLiteral("Tiv_Data/Gro0/□  old"),
                        {QString(), QString(), QString(), QString(), QStringLiteral("old"), QString(), QString(),
                         QString(), QString(), QString(), QStringLiteral("0"), QStringLiteral("memo")});
    // The view is taken after all seven files exist, so the reread sees every one of them.
    GroupView view = data.view(0);
    std::vector<double> progress;
    const SortOutcome out = BuildSortedView(view, SortChoice{5, KeyKind::Number}, QStringLiteral("データ 1"),
                                            [&](double f) { progress.push_back(f); });
    EXPECT_TRUE(out.clearEditor());
    ASSERT_EQ(view.sorted->names.size(), 7);
    EXPECT_EQ(view.sorted->names.first(), unchecked(QStringLiteral("old")));
    EXPECT_EQ(view.sorted->names.last(), unchecked(QStringLiteral("e0")));
    // There is one report before the work, seven while reading and seven while filling. Reading
    // ends at 6/7 of two thirds and filling starts at two thirds, so reading covers the first two
    // thirds of the bar.
    ASSERT_EQ(progress.size(), 1u + 7u + 7u);
    EXPECT_DOUBLE_EQ(progress[7], 6.0 / 7.0 * 2.0 / 3.0); // last step of reading
    EXPECT_DOUBLE_EQ(progress[8], 2.0 / 3.0);             // first step of filling
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    // The cases show a row index of 6 with a count of 6 stepping back to 5, row 2 of 6 staying at
    // 2, and a count of 0 giving -1.
    EXPECT_EQ(rowAfterDelete(6, 6), 5);
    EXPECT_EQ(rowAfterDelete(2, 6), 2);
    EXPECT_EQ(rowAfterDelete(0, 0), -1);
    // removeSortedRow drops the name and its key row together. keyRows[0] still ending with
    // names[0] shows the two lists stay aligned.
    removeSortedRow(*view.sorted, 0);
    EXPECT_EQ(view.sorted->names.size(), 6);
    EXPECT_EQ(view.sorted->keyRows.size(), 6);
    EXPECT_TRUE(view.sorted->keyRows[0].endsWith(view.sorted->names[0]));

    // After clearing, sortedOn() is false and shown() falls back to the file-name list fileG.
    ClearSortedView(view);
    EXPECT_FALSE(view.sortedOn());
    EXPECT_EQ(view.shown(), view.fileG);
}

TEST(SortCollator, BlankBeforeDigitsAndLettersCaseInsensitive)
{
    // Blank sorts before digits and digits before letters, and case is ignored both in less() and
    // in the sort keys. "■" sorts before "□", which puts checked entries first when keys tie.
    const SortCollator &c = SortCollator::instance();
    EXPECT_TRUE(c.less(QStringLiteral(" "), QStringLiteral("0")));
    EXPECT_TRUE(c.less(QStringLiteral(" "), QStringLiteral("a")));
    EXPECT_TRUE(c.less(QStringLiteral("9"), QStringLiteral("a")));
    EXPECT_TRUE(c.less(QStringLiteral("a"), QStringLiteral("B")));
    EXPECT_TRUE(c.less(QStringLiteral("■"), QStringLiteral("□")));
    EXPECT_EQ(c.sortKey(QStringLiteral("abc")), c.sortKey(QStringLiteral("ABC")));
}

} // namespace
