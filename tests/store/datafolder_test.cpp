#include "store/datafolder.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace store;

TEST(DataFolder, DataRootFromQzPath)
{
    testsupport::TempDir home;
    EXPECT_EQ(ResolveDataRoot(home.root()), home.root()); // no qzpath.txt

    QDir().mkpath(home.path(QStringLiteral("データ")));
    const QString withSlash = home.path(QStringLiteral("データ/"));
    home.writeLines(QStringLiteral("qzpath.txt"), {withSlash, QStringLiteral("/ignored/")});
    EXPECT_EQ(ResolveDataRoot(home.root()), withSlash);
    EXPECT_EQ(DataFolderPath(ResolveDataRoot(home.root())), home.path(QStringLiteral("データ/Tiv_Data")));

    // Without the trailing "/" the data still goes into the folder named, as its user means...
    const QString withoutSlash = home.path(QStringLiteral("データ"));
    home.writeLines(QStringLiteral("qzpath.txt"), {withoutSlash});
    EXPECT_EQ(ResolveDataRoot(home.root()), withSlash);
    EXPECT_EQ(GroupFolderPath(ResolveDataRoot(home.root()), 7), withoutSlash + QStringLiteral("/Tiv_Data/Gro7"));
    // ...unless the older programs' glued folder already holds the data and the folder named
    // has none of its own.
    QDir().mkpath(withoutSlash + QStringLiteral("Tiv_Data"));
    EXPECT_EQ(ResolveDataRoot(home.root()), withoutSlash);
    QDir().mkpath(withoutSlash + QStringLiteral("/Tiv_Data"));
    EXPECT_EQ(ResolveDataRoot(home.root()), withSlash);

    home.writeLines(QStringLiteral("qzpath.txt"), {home.path(QStringLiteral("nowhere/"))});
    EXPECT_EQ(ResolveDataRoot(home.root()), home.root());

    // A line that names no folder whole is taken by its first comma-separated field, quotes
    // removed; a folder whose name holds a comma is found whole.
    home.writeLines(QStringLiteral("qzpath.txt"), {QLatin1Char('"') + withoutSlash + QStringLiteral("\",x")});
    EXPECT_EQ(ResolveDataRoot(home.root()), withSlash);
    QDir().mkpath(home.path(QStringLiteral("a,b")));
    home.writeLines(QStringLiteral("qzpath.txt"), {home.path(QStringLiteral("a,b"))});
    EXPECT_EQ(ResolveDataRoot(home.root()), home.path(QStringLiteral("a,b/")));
}

TEST(DataFolder, ExchangeFolderIsNamedAfterTheProgramFolder)
{
    testsupport::TempDir home;
    const QString config = home.path(QStringLiteral(".config"));
    const QString folder = ResolveExchangeFolder(config, QStringLiteral("/opt/x/marbello"), home.root());
    EXPECT_EQ(folder, config + QStringLiteral("/marbello"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(ResolveExchangeFolder(QString(), QStringLiteral("/opt/x/marbello"), home.root()),
              home.path(QStringLiteral("marbello")));
}

TEST(DataFolder, EnsureDataLayoutCreatesWhatIsMissing)
{
    testsupport::TempDir home;
    ASSERT_TRUE(EnsureDataLayout(home.root()));
    for (const char *sub :
         {"Tiv_Data/Gro0", "Tiv_Data/Gro59", "Tiv_Data/Image", "Tiv_Data/Merovan_差出人縦", "Tiv_Data/Merovan_差出人横",
          "Tiv_Data/Brisova_納品元/はんこ", "Tiv_Data/Pardeen・Holmira_口座番号"})
        EXPECT_TRUE(QFileInfo(home.path(QString::fromUtf8(sub))).isDir()) << sub;
    EXPECT_FALSE(QFileInfo::exists(home.path(QStringLiteral("Tiv_Data/Gro60"))));

    home.writeBytes(QStringLiteral("Tiv_Data/Gro3/■  山田"), "x");
    QDir(home.path(QStringLiteral("Tiv_Data/Gro5"))).removeRecursively();
    ASSERT_TRUE(EnsureDataLayout(home.root()));
    EXPECT_TRUE(QFileInfo(home.path(QStringLiteral("Tiv_Data/Gro5"))).isDir());
    EXPECT_EQ(home.readBytes(QStringLiteral("Tiv_Data/Gro3/■  山田")), QByteArray("x"));

    testsupport::TempDir tool;
    ASSERT_TRUE(EnsureDataLayout(tool.root(), Layout::Tool));
    EXPECT_TRUE(QFileInfo(tool.path(QStringLiteral("Tiv_Data/Gro59"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(tool.path(QStringLiteral("Tiv_Data/Image"))));

    // A file standing where a folder belongs makes the layout fail, naming the path.
    testsupport::TempDir blocked;
    blocked.writeBytes(QStringLiteral("Tiv_Data"), "not a folder");
    QString failed;
    EXPECT_FALSE(EnsureDataLayout(blocked.root(), Layout::AddressBook, &failed));
    EXPECT_EQ(failed, blocked.path(QStringLiteral("Tiv_Data")));
}
