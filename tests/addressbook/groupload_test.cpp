// The group names as tivr reads them at start: the list, the selection, and the one warning for
// a damaged tivex.ini (store/ only reports it; the address book speaks).
#include "addressbook/groupload.h"
#include "platform/testing/scriptedprompter.h"
#include "store/datafolder.h"
#include "store/groupnames.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

using namespace store;

namespace {

const QString kCaption = QStringLiteral("Marbello[Wendaloomアプリ]");

// Appends prefix plus each number from `from` to `to` inclusive; names(0, 11, "名") gives twelve
// strings, 名0 to 名11.
QStringList names(int from, int to, const QString &prefix)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << prefix + QString::number(i);
    return out;
}

} // namespace

TEST(GroupNames, FirstStartWritesDefaultsAndSelectsGroupZero)
{
    testsupport::TempDir home;
    EnsureDataLayout(home.root());
    platform::testing::ScriptedPrompter prompter;
    // No tivex.ini exists yet, so loading writes one and asks nothing.
    const GroupList g = addressbook::LoadGroupNames(home.root(), prompter, kCaption);
    EXPECT_EQ(g.names.size(), 60);
    EXPECT_EQ(g.names.first(), QStringLiteral("ｸﾞﾙｰﾌﾟ 0"));
    EXPECT_EQ(g.selected, 0);
    EXPECT_TRUE(prompter.calls().empty());
    // The written file holds -1 as its first line, then the 60 default names, yet the loaded
    // selection is 0.
    QStringList expected{QStringLiteral("-1")};
    for (int i = 0; i < 60; ++i)
        expected << DefaultGroupName(i);
    EXPECT_EQ(*readTextLines(home.path(QStringLiteral("Tiv_Data/tivex.ini"))), expected);
}

TEST(GroupNames, DamagedFileWarnsOnceAndFillsPlaceholders)
{
    testsupport::TempDir home;
    EnsureDataLayout(home.root());
    // Selection 5 followed by only twelve names makes the file damaged.
    home.writeLines(QStringLiteral("Tiv_Data/tivex.ini"),
                    QStringList{QStringLiteral("5")} + names(0, 11, QStringLiteral("名")));
    platform::testing::ScriptedPrompter prompter;
    const GroupList g = addressbook::LoadGroupNames(home.root(), prompter, kCaption);
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().icon, platform::Prompter::Icon::Warning);
    EXPECT_EQ(prompter.last().title, kCaption);
    EXPECT_EQ(prompter.last().text,
              QStringLiteral(
                  "グループ名称の保存ファイルが破損している可能性があります\r\nグループ名称を再度設定し直して下さい"));
    EXPECT_EQ(g.names[11], QStringLiteral("名11"));
    // Positions 12 to 29 get the placeholder while position 30 onward keeps its default name.
    EXPECT_EQ(g.names[12], QStringLiteral("ｸﾞﾙｰﾌﾟ *"));
    EXPECT_EQ(g.names[29], QStringLiteral("ｸﾞﾙｰﾌﾟ *"));
    EXPECT_EQ(g.names[30], DefaultGroupName(30));
    // The selection from the first line still survives the damage.
    EXPECT_EQ(g.selected, 5);
}
