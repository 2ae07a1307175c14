// A settings file the user cannot read (its permissions taken away in a folder the user may
// write): the real window starts with the defaults and says so once, and its close leaves the
// file as it was, while the group names are saved as always.
#include "addressbook/addressbook.h"
#include "addressbook/ui/mainwindow.h"
#include "platform/testing/recordingdesktop.h"
#include "platform/testing/scriptedprompter.h"
#include "print/settings.h"
#include "store/cp932.h"
#include "store/datafolder.h"
#include "tests/support/filereadpermission.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

using namespace addressbook;
using addressbook::ui::MainWindow;
using platform::Prompter;

namespace {

class SettingsFileTest : public ::testing::Test
{
protected:
    SettingsFileTest() : book(prompter, desktop)
    {
        book.setDataRoot(dir.path(QStringLiteral("data")));
        book.setExchangeFolder(dir.path(QStringLiteral("exchange")));
        QDir().mkpath(book.exchangeFolder());
    }
    ~SettingsFileTest() override { QFile::setPermissions(settingsFile(), QFile::ReadOwner | QFile::WriteOwner); }
    QString settingsFile() const { return book.exchangeFolder() + QStringLiteral("/tiv13.ini"); }
    // The file's bytes, read with its permissions given back for a moment.
    QByteArray settingsBytes() const
    {
        // The mode bits themselves: Qt's permissions also hold what access() grants, which for
        // root is everything.
        const QByteArray path = QFile::encodeName(settingsFile());
        struct stat st = {};
        if (::stat(path.constData(), &st) != 0)
            return QByteArray("<missing>");
        ::chmod(path.constData(), (st.st_mode & 07777) | S_IRUSR);
        QFile f(settingsFile());
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
        ::chmod(path.constData(), st.st_mode & 07777);
        return bytes;
    }
    void startAndClose()
    {
        auto window = std::make_unique<MainWindow>(book);
        ASSERT_TRUE(window->startUp({}));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->close();
        EXPECT_FALSE(window->isVisible());
    }

    testsupport::TempDir dir;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    AddressBook book;
};

} // namespace

TEST_F(SettingsFileTest, AnUnreadableSettingsFileIsToldOnceAndNotWrittenOverAtExit)
{
    // Root too is held to the permissions here (the suite may run as root).
    const testsupport::PermissionsBindingRoot heldToPermissions;
    // The user's own settings: field item names and an honorific list of their own.
    print::SettingsRecord mine;
    mine.itemNames[0] = QStringLiteral("会社名");
    mine.itemNames[9] = QStringLiteral("誕生日");
    mine.honorifics = {QStringLiteral("様"), QStringLiteral("先生"), QStringLiteral("御中")};
    ASSERT_TRUE(print::writeSettingsFile(settingsFile(), mine).ok());
    ASSERT_TRUE(QFile::setPermissions(settingsFile(), QFile::WriteOwner));
    if (QFile(settingsFile()).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "this process reads files without read permission (root with capabilities it cannot drop)";
    const QByteArray before = settingsBytes();
    ASSERT_TRUE(before.contains(store::encodeCp932(QStringLiteral("先生")).bytes));

    startAndClose();

    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter.last().title, QStringLiteral("Marbello[Wendaloomアプリ]"));
    EXPECT_EQ(prompter.last().text,
              QStringLiteral("設定ファイル(tiv13.ini)を読み込めません。\r\n") + settingsFile() +
                  QStringLiteral("\r\n読み取りが許可されていない可能性があります。\r\n\r\n"
                                 "今回は初期の設定で起動します。このファイルは終了時にも書き換えません。"));
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_EQ(QFileInfo(settingsFile()).permissions() & (QFile::ReadOwner | QFile::WriteOwner), QFile::WriteOwner);
    // The other save at exit went on.
    EXPECT_TRUE(QFile::exists(store::DataFolderPath(book.dataRoot()) + QStringLiteral("/tivex.ini")));
    // No temporary file of the writer is left beside it.
    EXPECT_EQ(QDir(book.exchangeFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("tiv13.ini")});
}
