// The mail buttons on the real window: CommandOp(12) mails the marked entries of the shown group,
// CommandOp(21) the entry in the editor, through the recording desktop.
#include "addressbook/addressbook.h"
#include "addressbook/ui/mailwiring.h"
#include "addressbook/ui/mainwindow.h"
#include "platform/testing/recordingdesktop.h"
#include "platform/testing/scriptedprompter.h"
#include "store/datafolder.h"
#include "store/recordnames.h"
#include "tests/support/tempdir.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace addressbook;
using addressbook::ui::MainWindow;
using platform::Prompter;

namespace {

// Each test gets a fresh temp data root, a prompter that replays queued answers and records each
// call, and a desktop that records URLs and started commands instead of acting on them. The
// members are declared in dependency order: book takes prompter and desktop, so they are built
// before it, and window is destroyed first.
class MailButtonTest : public ::testing::Test
{
protected:
    // The exchange and program folders are created up front, so the folders exist before add()
    // writes entries or open() starts the window.
    MailButtonTest() : book(prompter, desktop)
    {
        book.setDataRoot(dir.root());
        book.setExchangeFolder(dir.path(QStringLiteral("exchange")));
        QDir().mkpath(book.exchangeFolder());
        QDir().mkpath(dir.path(QStringLiteral("program")));
        store::EnsureDataLayout(dir.root());
    }
    // The first character of entry is its mark and is not part of the name. For example, "■あおき
    // 青木一郎" stores Name1 "あおき  青木一郎" in a file named by the full text under the given group.
    void add(int group, const QString &entry, const QString &mail)
    {
        store::AddressRecord r;
        r[store::Name1] = entry.mid(1);
        r[store::Mail] = mail;
        ASSERT_TRUE(store::WriteRecordFile(store::EntryPath(dir.root(), group, entry), r).ok());
    }
    // setProgramFolder must come before startUp. It points the wiring at the temp program folder,
    // so each test decides whether the mail-merge program exists there.
    void open()
    {
        window = std::make_unique<MainWindow>(book);
        auto *mail = window->findChild<ui::MailWiring *>(QStringLiteral("MailWiring"));
        ASSERT_NE(mail, nullptr);
        mail->setProgramFolder(dir.path(QStringLiteral("program")));
        ASSERT_TRUE(window->startUp({}));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Press and release are sent separately at the centre, so the button sees a full press-release
    // pair.
    void release(const char *name)
    {
        QWidget *b = window->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr);
        QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
        QTest::mouseRelease(b, Qt::LeftButton, {}, b->rect().center());
    }

    testsupport::TempDir dir;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    AddressBook book;
    std::unique_ptr<MainWindow> window;
};

// Only marked (■) entries of group 0 reach the bcc list: 井上 is unmarked and 上田 lives in group 1.
// After the single prompt is answered No, one mailto URL is still opened.
TEST_F(MailButtonTest, BroadcastGoesToTheMarkedEntriesOfTheShownGroupIncludingOnesAddedSince)
{
    add(0, QStringLiteral("■あおき  青木一郎"), QStringLiteral("aoki@x.jp"));
    add(0, QStringLiteral("□いのうえ  井上二郎"), QStringLiteral("inoue@x.jp"));
    add(1, QStringLiteral("■うえだ  上田三郎"), QStringLiteral("ueda@x.jp")); // another group
    open();
    // Filed behind the list's back: the broadcast reads the group afresh.
    add(0, QStringLiteral("■えとう  江藤四郎"), QStringLiteral("eto@x.jp"));
    prompter.answer(Prompter::Answer::No);
    release("CommandOp_12");
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.calls()[0].title, QStringLiteral("メール送信"));
    ASSERT_EQ(desktop.opened.size(), 1u);
    // Addresses are comma-joined with no spaces, aoki before eto.
    EXPECT_EQ(desktop.opened[0], QStringLiteral("mailto:?bcc=aoki@x.jp,eto@x.jp"));
    EXPECT_FALSE(book.busy());
}

// No mail-merge program is in the program folder yet, so the button opens a mailto URL without
// asking anything.
TEST_F(MailButtonTest, MailToTheEntryInTheEditorUsesTheFieldAsShown)
{
    add(0, QStringLiteral("■あおき  青木一郎"), QStringLiteral("aoki@x.jp"));
    open();
    ASSERT_TRUE(book.selectEntryText(QStringLiteral("■あおき  青木一郎")));
    // The '?' in the typed text is percent-encoded as %3F in the URL, so the field text cannot add
    // its own cc header.
    book.setField(store::Mail, QStringLiteral("new?cc=x@y.jp")); // typed, not saved
    release("CommandOp_21");
    EXPECT_TRUE(prompter.calls().empty());
    EXPECT_EQ(desktop.opened, (std::vector<QString>{QStringLiteral("mailto:new%3Fcc=x@y.jp")}));

    // With the mail-merge program installed and accepted: qzput.sys and "qzput vapp5".
    QFile qzput(dir.path(QStringLiteral("program/qzput")));
    // An empty file with the owner-execute bit is enough to count as the installed program.
    ASSERT_TRUE(qzput.open(QIODevice::WriteOnly));
    qzput.close();
    qzput.setPermissions(qzput.permissions() | QFile::ExeOwner);
    // With the program present the button asks first. The Yes answer starts the program with the
    // argument vapp5 instead of opening a URL.
    prompter.answer(Prompter::Answer::Yes);
    release("CommandOp_21");
    EXPECT_EQ(desktop.started,
              (std::vector<QString>{dir.path(QStringLiteral("program/qzput")) + QStringLiteral(" vapp5")}));
    const QByteArray file = dir.readBytes(QStringLiteral("exchange/qzput.sys"));
    EXPECT_TRUE(file.startsWith(
        testsupport::cp932(QStringLiteral("\r\n\r\n\r\n\r\nあおき  青木一郎\r\n\r\n\r\n\r\nnew?cc=x@y.jp\r\n"))));
    EXPECT_TRUE(file.endsWith(QByteArray("\r\n").repeated(11)));
}

} // namespace
