// Start-up of the tool: layout, tiv.ini, the group list and the summary line.
#include "store/groupnames.h"
#include "tests/tool/toolfixture.h"
#include "tool/groupentries.h"
#include "tool/toolmessages.h"
#include "tool/toolsession.h"

#include <QFileInfo>

using namespace tooltest;
using namespace tool;

namespace {

// The home and program folders are made here; the config folder is not, so making the exchange
// folder under it is left to the start-up.
ToolPlaces placesIn(const testsupport::TempDir &dir)
{
    QDir().mkpath(dir.path(QStringLiteral("home")));
    QDir().mkpath(dir.path(QStringLiteral("prog/marbello")));
    return ToolPlaces{dir.path(QStringLiteral("home/")), dir.path(QStringLiteral("prog/marbello")),
                      dir.path(QStringLiteral("config"))};
}

// Runs the start-up steps in this order: exchange folder, data root, layout, then groups. A failed
// layout is reported with its text, and the steps go on.
ToolSession started(const testsupport::TempDir &dir)
{
    ToolSession s(placesIn(dir));
    s.resolveExchangeFolder();
    s.resolveDataRoot();
    QString failed;
    EXPECT_TRUE(s.ensureLayout(&failed)) << failed.toStdString();
    s.loadGroups();
    return s;
}

} // namespace

TEST(ToolStart, FreshRootGetsTheLayoutAndTheOlderNamesFile)
{
    testsupport::TempDir dir;
    const ToolSession s = started(dir);
    EXPECT_EQ(s.dataRoot(), dir.path(QStringLiteral("home/")));
    EXPECT_EQ(s.exchangeFolder(), dir.path(QStringLiteral("config/marbello")));
    EXPECT_TRUE(QFileInfo(s.exchangeFolder()).isDir());
    // The layout holds one folder for each of the 60 groups, 0 to 59.
    for (int n = 0; n < 60; ++n)
        EXPECT_TRUE(QFileInfo(store::GroupFolderPath(s.dataRoot(), n)).isDir()) << n;
    // The expected tiv.ini is 60 default names in CP932, each ending in CR LF, followed by a line
    // "0".
    QByteArray tiv;
    for (int n = 0; n < 60; ++n)
        tiv += cp932(QStringLiteral("ｸﾞﾙｰﾌﾟ %1").arg(n)) + "\r\n";
    tiv += "0\r\n";
    EXPECT_EQ(dir.readBytes(QStringLiteral("home/Tiv_Data/tiv.ini")), tiv);
    EXPECT_FALSE(QFileInfo::exists(dir.path(QStringLiteral("home/Tiv_Data/tivex.ini"))));
    // Without tivex.ini the names are those the address book will take over.
    ASSERT_EQ(s.groups().names.size(), 60);
    EXPECT_EQ(s.groups().names[0], QStringLiteral("ｸﾞﾙｰﾌﾟ 0"));
    EXPECT_EQ(s.groups().names[59], QStringLiteral("ｸﾞﾙｰﾌﾟ 59"));
    EXPECT_EQ(s.groups().selected, 0);
    // The manual is looked for in the program folder, and the template is placed in the exchange
    // folder.
    EXPECT_EQ(s.manualPath(), dir.path(QStringLiteral("prog/marbello/kolvo.htm")));
    EXPECT_EQ(s.templatePath(), dir.path(QStringLiteral("config/marbello/インポート用雛型.csv")));
}

// The first comma field of qzpath.txt, without its quotes, names the data root if that folder
// exists; a path to a missing folder falls back to the home folder.
TEST(ToolStart, QzPathFirstFieldNamesTheRoot)
{
    testsupport::TempDir dir;
    QDir().mkpath(dir.path(QStringLiteral("elsewhere")));
    dir.writeLines(QStringLiteral("home/qzpath.txt"),
                   {QStringLiteral("\"") + dir.path(QStringLiteral("elsewhere/")) + QStringLiteral("\",other")});
    EXPECT_EQ(started(dir).dataRoot(), dir.path(QStringLiteral("elsewhere/")));
    dir.writeLines(QStringLiteral("home/qzpath.txt"), {dir.path(QStringLiteral("gone/"))});
    EXPECT_EQ(started(dir).dataRoot(), dir.path(QStringLiteral("home/")));
}

// The first line of tivex.ini is the selected group and the lines after it are names. -1 and 75
// both fall back to group 0, while 31 is kept. With one name, group 0 takes it, groups up to 29
// get the placeholder name, and group 30 onward keep their default names.
TEST(ToolStart, GroupListFromTivex)
{
    struct Case
    {
        const char *why;
        QStringList lines;
        int count;
        int selected;
        QString at30;
        QString at10;
    } cases[] = {
        {"negative selects group 0",
         {QStringLiteral("-1"), QStringLiteral("家族")},
         60,
         0,
         QStringLiteral("ｸﾞﾙｰﾌﾟ 30"),
         store::kPlaceholderGroupName},
        {"beyond the list selects group 0",
         {QStringLiteral("75"), QStringLiteral("家族")},
         60,
         0,
         QStringLiteral("ｸﾞﾙｰﾌﾟ 30"),
         store::kPlaceholderGroupName},
        {"remembered group",
         {QStringLiteral("31"), QStringLiteral("家族")},
         60,
         31,
         QStringLiteral("ｸﾞﾙｰﾌﾟ 30"),
         store::kPlaceholderGroupName},
    };
    for (const Case &c : cases) {
        testsupport::TempDir dir;
        dir.writeLines(QStringLiteral("home/Tiv_Data/tivex.ini"), c.lines);
        const ToolSession s = started(dir);
        EXPECT_EQ(s.groups().names.size(), c.count) << c.why;
        EXPECT_EQ(s.groups().selected, c.selected) << c.why;
        EXPECT_EQ(s.groups().names.value(30), c.at30) << c.why;
        EXPECT_EQ(s.groups().names.value(10), c.at10) << c.why;
        EXPECT_EQ(s.groups().names.value(0), QStringLiteral("家族")) << c.why;
    }
    // 30 names: the defaults of groups 30 to 59 follow; the numbering stops at the first
    // missing folder.
    testsupport::TempDir dir;
    // Selects group 2 and names groups 0 to 29.
    QStringList lines{QStringLiteral("2")};
    for (int n = 0; n < 30; ++n)
        lines << QStringLiteral("名%1").arg(n);
    dir.writeLines(QStringLiteral("home/Tiv_Data/tivex.ini"), lines);
    ToolSession s = started(dir);
    ASSERT_EQ(s.groups().names.size(), 60);
    EXPECT_EQ(s.groups().names[29], QStringLiteral("名29"));
    EXPECT_EQ(s.groups().names[45], QStringLiteral("ｸﾞﾙｰﾌﾟ 45"));
    EXPECT_EQ(s.groups().selected, 2);
    // Once folder 33 is removed, only groups 0 to 32 are numbered, which gives 33 names.
    QDir(store::GroupFolderPath(s.dataRoot(), 33)).removeRecursively();
    EXPECT_EQ(readToolGroupNames(s.dataRoot()).names.size(), 33);
}

// The arguments are the total, the marked count and the byte size, and the unmarked count is total
// minus marked, so 12 and 5 give □7. Up to 1024 bytes the size shows in Bytes; 1025 shows as 1KB
// and 3500 as 3KB. 1048576 still shows as 1024KB, and MB begins above that.
TEST(ToolSummary, CountsAndUnits)
{
    EXPECT_EQ(summaryText(0, 0, 0), QStringLiteral("保存：0件(■0件 □0件)\r\nサイズ：0Bytes"));
    EXPECT_EQ(summaryText(12, 5, 3500), QStringLiteral("保存：12件(■5件 □7件)\r\nサイズ：3KB"));
    EXPECT_EQ(summaryText(1, 0, 1024), QStringLiteral("保存：1件(■0件 □1件)\r\nサイズ：1024Bytes"));
    EXPECT_EQ(summaryText(1, 0, 1025), QStringLiteral("保存：1件(■0件 □1件)\r\nサイズ：1KB"));
    EXPECT_EQ(summaryText(1, 1, 1024 * 1024), QStringLiteral("保存：1件(■1件 □0件)\r\nサイズ：1024KB"));
    EXPECT_EQ(summaryText(1, 1, 3 * 1024 * 1024 + 5), QStringLiteral("保存：1件(■1件 □0件)\r\nサイズ：3MB"));

    // The dot file is neither listed nor counted: 1000 + 25 = 1025 bytes gives 1KB over two
    // entries.
    testsupport::TempDir dir;
    dir.writeBytes(QStringLiteral("g/■  a"), QByteArray(1000, 'x'));
    dir.writeBytes(QStringLiteral("g/□  b"), QByteArray(25, 'x'));
    dir.writeBytes(QStringLiteral("g/.~marbello-tmp"), QByteArray(99, 'x'));
    GroupEntries entries;
    entries.load(dir.path(QStringLiteral("g")));
    EXPECT_EQ(entries.summaryText(), QStringLiteral("保存：2件(■1件 □1件)\r\nサイズ：1KB"));
    EXPECT_EQ(entries.names(), (QStringList{QStringLiteral("■  a"), QStringLiteral("□  b")}));
}

TEST(ToolTexts, VersionAndCaption)
{
    EXPECT_EQ(versionText(), QStringLiteral("Ver. 23.00"));
    EXPECT_EQ(kCaption, QStringLiteral("Travik[Wendaloomアプリ]"));
}
