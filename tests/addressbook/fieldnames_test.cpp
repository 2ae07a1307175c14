/*
 * Checks that FieldItemNames starts with ten design names and that the extra-line, sort and
 * search-check lists place fixed entries around those names. It also checks that RenameFieldItem
 * asks once through a ScriptedPrompter and changes only the name at the label's position. The
 * rebuild tests show that BuildExtraLineList and BuildItemLists carry a remembered selection index
 * into the fresh list, falling back to 0 or -1 as the flags decide.
 */
#include "addressbook/fieldnames.h"
#include "platform/testing/scriptedprompter.h"

#include <gtest/gtest.h>

using namespace addressbook;

namespace {
const QString kCaption = QStringLiteral("Marbello[Wendaloomアプリ]");
}

TEST(FieldNames, DesignNamesAndTheFixedEntriesOfTheThreeLists)
{
    const FieldItemNames names;
    // Indices are zero-based; numbers below 10 get a space before them, so "データ 9" and "データ10"
    // both have two characters after the prefix.
    EXPECT_EQ(names.name(0), QStringLiteral("データ 1"));
    EXPECT_EQ(names.name(8), QStringLiteral("データ 9"));
    EXPECT_EQ(names.name(9), QStringLiteral("データ10"));

    const QStringList d = ExtraLineEntries(names.names());
    // 13 entries are one leading entry, the ten names, then two phone entries.
    ASSERT_EQ(d.size(), 13);
    EXPECT_EQ(d.first(), QStringLiteral("データ項目を印刷しない"));
    EXPECT_EQ(d.mid(1, 10), names.names());
    EXPECT_EQ(d.mid(11), (QStringList{QStringLiteral("電話(1)"), QStringLiteral("電話(2)")}));

    const QStringList sort = SortItemEntries(names.names());
    // Five fixed entries come first, so name i sits at sort position i + 5.
    EXPECT_EQ(sort.mid(0, 5), (QStringList{QStringLiteral("Index"), QStringLiteral("郵便番号"), QStringLiteral("住所"),
                                           QStringLiteral("電話"), QStringLiteral("メールアドレス")}));
    EXPECT_EQ(sort.mid(5), names.names());

    const QStringList search = SearchCheckEntries(names.names());
    // Twelve fixed entries come first, so name i sits at search position i + 12.
    EXPECT_EQ(search.mid(0, 12),
              (QStringList{QStringLiteral("すべての項目"), QStringLiteral("Index"), QStringLiteral("郵便番号"),
                           QStringLiteral("住所"), QStringLiteral("会社名など"), QStringLiteral("氏名１"),
                           QStringLiteral("氏名２"), QStringLiteral("電話"), QStringLiteral("メールアドレス"),
                           QStringLiteral("URL"), QStringLiteral("メモ１"), QStringLiteral("メモ２")}));
    EXPECT_EQ(search.mid(12), names.names());
}

TEST(FieldNames, RenameShowsTheNewNameAtItsPositionsAndKeepsTheSelections)
{
    FieldItemNames names;
    platform::testing::ScriptedPrompter prompter;
    prompter.answerInput(QStringLiteral("誕生日"));
    // The scripted answer becomes the new name; true reports that a name changed.
    ASSERT_TRUE(RenameFieldItem(names, 15, prompter, kCaption)); // Label1(15) holds Data3
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().kind, platform::testing::ScriptedPrompter::Call::Input);
    EXPECT_EQ(prompter.last().title, kCaption);
    EXPECT_EQ(prompter.last().text, QStringLiteral("項目名称を入力してください"));
    EXPECT_EQ(names.name(2), QStringLiteral("誕生日"));

    const RebuiltList d = BuildExtraLineList(names.names(), 11);
    const ItemLists lists = BuildItemLists(names.names(), 9, false, 20, false);
    // Index 2 appears at 3 in the extra-line list (2 + 1), at 7 in the sort list (2 + 5) and at 14
    // in the search list (2 + 12).
    EXPECT_EQ(d.entries.at(3), QStringLiteral("誕生日"));
    EXPECT_EQ(lists.sortItems.entries.at(7), QStringLiteral("誕生日"));
    EXPECT_EQ(lists.searchCheck.entries.at(14), QStringLiteral("誕生日"));
    // The selections passed in come back unchanged even though the text at a position changed.
    EXPECT_EQ(d.selected, 11);
    EXPECT_EQ(lists.sortItems.selected, 9);
    EXPECT_EQ(lists.searchCheck.selected, 20);

    // A name equal to a fixed entry stands twice and is still found by position.
    prompter.answerInput(QStringLiteral("電話"));
    // Label 13 holds index 0, so the new name lands at sort position 5.
    ASSERT_TRUE(RenameFieldItem(names, 13, prompter, kCaption));
    const QStringList sort = SortItemEntries(names.names());
    EXPECT_EQ(sort.count(QStringLiteral("電話")), 2);
    EXPECT_EQ(sort.at(5), QStringLiteral("電話"));
}

TEST(FieldNames, EmptyCancelledOrOtherLabelsChangeNothing)
{
    FieldItemNames names;
    platform::testing::ScriptedPrompter prompter;
    prompter.answerInput(QString());
    EXPECT_FALSE(RenameFieldItem(names, 22, prompter, kCaption));
    prompter.cancelInput();
    EXPECT_FALSE(RenameFieldItem(names, 22, prompter, kCaption));
    EXPECT_EQ(names.names(), DesignFieldItemNames());
    // Both the empty answer and the cancel still opened an input box.
    EXPECT_EQ(prompter.calls().size(), 2u);
    EXPECT_EQ(prompter.calls()[0].title, kCaption);

    // The labels of Name1 and the memo are no item names: no input box at all.
    EXPECT_FALSE(RenameFieldItem(names, 4, prompter, kCaption));
    EXPECT_FALSE(RenameFieldItem(names, 23, prompter, kCaption));
    EXPECT_FALSE(RenameFieldItem(names, 12, prompter, kCaption));
    // The call count stays at 2, so these labels return false before any prompt.
    EXPECT_EQ(prompter.calls().size(), 2u);
}

TEST(FieldNames, RebuildSelectsTheRememberedPosition)
{
    const QStringList names = DesignFieldItemNames();
    // With the extra-line list, -1 becomes the first entry.
    EXPECT_EQ(BuildExtraLineList(names, -1).selected, 0); // nothing selected
    EXPECT_EQ(BuildExtraLineList(names, 12).selected, 12);
    // The true flags make -1 select entry 0 in both lists.
    const ItemLists fresh = BuildItemLists(names, -1, true, -1, true); // lists still empty
    EXPECT_EQ(fresh.sortItems.selected, 0);
    EXPECT_EQ(fresh.searchCheck.selected, 0);
    const ItemLists none = BuildItemLists(names, -1, false, 3, false);
    // With the flags false, -1 stays -1 while a real position is kept.
    EXPECT_EQ(none.sortItems.selected, -1);
    EXPECT_EQ(none.searchCheck.selected, 3);
}
