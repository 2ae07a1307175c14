/*
 * Loads and saves group names under a data folder. loadGroupList takes the names over from tiv.ini
 * when only that file is present, then pads the list with DefaultGroupName entries. SaveGroupNames
 * writes tivex.ini as the selection line followed by one name per line. Each test first calls
 * EnsureDataLayout on a fresh TempDir, so the layout the loader expects already exists.
 */
#include "store/datafolder.h"
#include "store/groupnames.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace store;

namespace {

// Builds prefix plus number for each i from from to to, both ends included; names(0, 29, p) gives
// 30 strings.
QStringList names(int from, int to, const QString &prefix)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << prefix + QString::number(i);
    return out;
}

} // namespace

TEST(GroupNames, TakesOverTheOlderFile)
{
    testsupport::TempDir home;
    EnsureDataLayout(home.root());
    // Thirty old names and then a "0" line; the checks below show that the trailing line is not
    // taken as a name, because index 30 already holds its default.
    home.writeLines(QStringLiteral("Tiv_Data/tiv.ini"), names(0, 29, QStringLiteral("旧")) << QStringLiteral("0"));
    const QByteArray before = home.readBytes(QStringLiteral("Tiv_Data/tiv.ini"));
    const GroupLoad load = loadGroupList(home.root());
    EXPECT_EQ(load.groups.names.mid(0, 30), names(0, 29, QStringLiteral("旧")));
    EXPECT_EQ(load.groups.names[30], DefaultGroupName(30));
    EXPECT_EQ(load.groups.names.size(), 60);
    // The older file is read but left as it was, byte for byte, while the names now live in
    // tivex.ini.
    EXPECT_EQ(home.readBytes(QStringLiteral("Tiv_Data/tiv.ini")), before);
    EXPECT_TRUE(QFileInfo::exists(home.path(QStringLiteral("Tiv_Data/tivex.ini"))));

    testsupport::TempDir ten;
    EnsureDataLayout(ten.root());
    ten.writeLines(QStringLiteral("Tiv_Data/tiv.ini"), names(0, 9, QStringLiteral("十")));
    const GroupLoad tenLoad = loadGroupList(ten.root());
    EXPECT_EQ(tenLoad.groups.names.mid(0, 10), names(0, 9, QStringLiteral("十")));
    EXPECT_EQ(tenLoad.groups.names[10], DefaultGroupName(10));
    EXPECT_EQ(tenLoad.groups.names[59], DefaultGroupName(59));
    // A file of only ten names is not flagged as damaged; slots 10 to 59 take their default names.
    EXPECT_FALSE(tenLoad.damaged);
}

TEST(GroupNames, ExtraNamesWithoutFoldersAreDroppedAndSelectionReset)
{
    testsupport::TempDir home;
    EnsureDataLayout(home.root());
    // Selection 65 with seventy names: with no folder past the standard layout, the names beyond
    // index 59 are dropped, and the selection falls back to 0.
    home.writeLines(QStringLiteral("Tiv_Data/tivex.ini"),
                    QStringList{QStringLiteral("65")} + names(0, 69, QStringLiteral("g")));
    GroupLoad load = loadGroupList(home.root());
    EXPECT_EQ(load.groups.names.size(), 60);
    EXPECT_EQ(load.groups.selected, 0);

    // Making Gro60 lets a sixty-first group exist; the file holds only sixty names, so index 60
    // gets its default and selection 7 is kept.
    QDir().mkdir(home.path(QStringLiteral("Tiv_Data/Gro60")));
    home.writeLines(QStringLiteral("Tiv_Data/tivex.ini"),
                    QStringList{QStringLiteral("7")} + names(0, 59, QStringLiteral("g")));
    load = loadGroupList(home.root());
    EXPECT_EQ(load.groups.names.size(), 61);
    EXPECT_EQ(load.groups.names[60], DefaultGroupName(60));
    EXPECT_EQ(load.groups.selected, 7);
}

TEST(GroupNames, SaveWritesSelectionThenNames)
{
    testsupport::TempDir home;
    EnsureDataLayout(home.root());
    GroupList g;
    g.names = {QStringLiteral("家族"), QStringLiteral("仕事")};
    g.selected = 1;
    // Expected bytes: the selection as a decimal line, then each name in CP932, with every line
    // ended by CRLF, the last one too.
    ASSERT_TRUE(SaveGroupNames(home.root(), g).ok());
    EXPECT_EQ(home.readBytes(QStringLiteral("Tiv_Data/tivex.ini")),
              QByteArray("1\r\n") + testsupport::cp932(QStringLiteral("家族")) + "\r\n" +
                  testsupport::cp932(QStringLiteral("仕事")) + "\r\n");
}
