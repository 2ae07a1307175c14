// The main window and the family's programs: the key signals and the same keys pressed for
// real, the mailbox label, the calendar panel and its send button, and the link buttons and
// shortcut boxes.
#include "addressbook/addressbook.h"
#include "addressbook/listactions.h"
#include "addressbook/ui/entrylist.h"
#include "addressbook/ui/listwiring.h"
#include "addressbook/ui/mainwindow.h"
#include "addressbook/ui/signalwiring.h"
#include "links/siblings.h"
#include "listops/history.h"
#include "platform/testing/recordingdesktop.h"
#include "platform/testing/scriptedprompter.h"
#include "platform/windowsignal.h"
#include "print/ui/settingspanel.h"
#include "store/datafolder.h"
#include "store/exchangefiles.h"
#include "store/recordnames.h"
#include "tests/support/tempdir.h"
#include "tests/support/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <future>
#include <memory>

using namespace addressbook;
using addressbook::ui::MainWindow;
using addressbook::ui::SignalWiring;
using platform::Prompter;

namespace {

// Builds the file name an entry is stored under: the checked mark, the name gap, then the name.
// storeEntry, entryPath and line all pass names through it, so a test can give the bare name.
QString on(const QString &name)
{
    return QString(store::kChecked) + store::kNameGap + name;
}

// The fixture gives every test its own temporary data, exchange and programs folders, a scripted
// prompter and a recording desktop. It holds off on the window until open() is called, so a test
// can store entries or write exchange files first and have start-up find them.
class SignalsWindowTest : public ::testing::Test
{
protected:
    // Members are built in the order they are declared, so book exists before actions is handed a
    // reference to it.
    SignalsWindowTest() : book(prompter, desktop), actions(book)
    {
        book.setDataRoot(dir.path(QStringLiteral("data")) + QLatin1Char('/'));
        book.setExchangeFolder(dir.path(QStringLiteral("exchange")));
        QDir().mkpath(book.exchangeFolder());
        QDir().mkpath(book.dataRoot());
        QDir().mkpath(dir.path(QStringLiteral("programs")));
        // Runs in the constructor, so the data layout is in place before a test stores an entry or
        // opens the window.
        store::EnsureDataLayout(book.dataRoot());
    }
    // ListWiring is built before startUp, so the list's handlers are in place while start-up runs.
    // The window is shown and made active so the key clicks of the tests reach it. The prompter is
    // cleared at the end, so each test counts only the prompts its own steps raise.
    void open(const QStringList &arguments = {})
    {
        window = std::make_unique<MainWindow>(book);
        lists = std::make_unique<ui::ListWiring>(*window, actions);
        ASSERT_TRUE(window->startUp(arguments));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The window owns the SignalWiring; the fixture keeps a plain pointer, which stays valid
        // as long as window lives.
        wiring = window->findChild<SignalWiring *>();
        ASSERT_NE(wiring, nullptr);
        // Programs are looked up in the temporary programs folder, so install() decides whether a
        // program is present.
        wiring->setProgramFolder(dir.path(QStringLiteral("programs")));
        // Bounds how long a send waits for a started calendar's window to come up.
        wiring->setCalendarWaitLimit(300);
        prompter.clear();
    }
    QString entryPath(const QString &entry, int group = 0) const
    {
        return store::GroupFolderPath(book.dataRoot(), group) + QLatin1Char('/') + entry;
    }
    void storeEntry(const QString &name, const QString &address1, int group = 0)
    {
        store::AddressRecord r;
        r[store::Name1] = name;
        r[store::Address1] = address1;
        ASSERT_TRUE(store::WriteRecordFile(entryPath(on(name), group), r).ok());
    }
    // The old file is removed first, so the exchange file holds only the given lines whatever
    // writeLines does with an existing file.
    void exchange(const QString &file, const QStringList &lines)
    {
        QDir(book.exchangeFolder()).remove(file);
        dir.writeLines(QStringLiteral("exchange/") + file, lines);
    }
    // Writes the handed-record file. Its lines are "x", the postal code and an address whose
    // "#$%&" comes back as "," (so "梅田1#$%&2" reads as "梅田1,2"). Next come one line per field and
    // the first memo line. Any tail lines continue the memo up to "[TextEnd]", and the lines after
    // that fill the honorific boxes in order.
    void handedEntry(const QString &name, const QStringList &tail = {})
    {
        QStringList lines{QStringLiteral("x"), QStringLiteral("530-0001"),
                          QStringLiteral("大阪府大阪市北区梅田1#$%&2")};
        // One line for each field from Address2 through IndexMark in the enum's order; only the
        // Name1 line carries the name, the rest stay empty.
        for (int i = store::Address2; i <= store::IndexMark; ++i)
            lines << (i == store::Name1 ? name : QString());
        lines << QStringLiteral("メモ1");
        exchange(store::kHandedRecordFile, lines + tail);
    }
    // Looks a widget up by object name under the window, so it needs open() to have run first.
    template <class T = QWidget> T *child(const QString &name) const
    {
        return testsupport::namedChild<T>(window.get(), name);
    }
    // Presses and releases the mouse over the named button; the tests pass Qt::RightButton where
    // the right button does something else.
    void release(const QString &button, Qt::MouseButton which = Qt::LeftButton)
    {
        testsupport::releaseOver(child(button), which);
    }
    // A shell stub with owner read and execute only is enough for the wiring to treat the program
    // as installed and start it through the recording desktop.
    void install(const QString &program)
    {
        const QString path = dir.path(QStringLiteral("programs/") + program);
        dir.writeBytes(QStringLiteral("programs/") + program, "#!/bin/sh\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    // The history box's items, top first; the newest line is at index 0.
    QStringList historyLines() const
    {
        auto *box = child<QComboBox>(QStringLiteral("ComboRireki"));
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // The history text for an entry, built with the group's current name; value() gives an empty
    // name for a group that has none.
    QString line(const QString &name, int group) const
    {
        return listops::HistoryEntry(on(name), group, book.groups().names.value(group));
    }
    bool calendarShown() const { return window->calendarPanel()->isVisible(); }

    testsupport::TempDir dir;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    AddressBook book;
    ListActions actions;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ui::ListWiring> lists;
    SignalWiring *wiring = nullptr;
};

} // namespace

TEST_F(SignalsWindowTest, ShiftF12ShowsTheHandedEntryDetachedByKeyAndBySignal)
{
    storeEntry(QStringLiteral("上田"), QStringLiteral("京都府"));
    open();
    book.selectEntry(0);
    ASSERT_EQ(book.currentRecordPath(), entryPath(on(QStringLiteral("上田"))));
    // A snapshot of the stored entry, used to prove that edits made after detaching write nothing
    // to it.
    const QByteArray before = dir.readBytes(QStringLiteral("data/Tiv_Data/Gro0/") + on(QStringLiteral("上田")));
    // The print menu is open beforehand, so the test can check that showing the handed entry
    // closes it.
    window->showPrintMenu();

    // The real keys, pressed in a field of the editor.
    handedEntry(QStringLiteral("梅田花子"),
                {QStringLiteral("二行目"), QStringLiteral("[TextEnd]"), QStringLiteral("御中"), QStringLiteral("-")});
    // The key is pressed inside an editor field, not on the list, and still reaches the handler.
    QTest::keyClick(window->fieldWidget(store::Phone1), Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_EQ(book.field(store::Name1), QStringLiteral("梅田花子"));
    EXPECT_EQ(book.field(store::Address1), QStringLiteral("大阪府大阪市北区梅田1,2"));
    // The tail's "二行目" comes before "[TextEnd]", so it joins the memo with a CRLF: "メモ1\r\n二行目".
    EXPECT_EQ(book.field(store::Memo1), QStringLiteral("メモ1\r\n二行目"));
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("Text1_4"))->text(), QStringLiteral("梅田花子"));
    EXPECT_EQ(window->honorificBox(0)->currentText(), QStringLiteral("御中"));
    // The tail's "-" line leaves the second honorific box empty.
    EXPECT_EQ(window->honorificBox(1)->currentText(), QString());
    // Detached means there is no current record path and writing is suspended, so the next check
    // of the file's bytes must see them unchanged.
    EXPECT_TRUE(book.currentRecordPath().isEmpty());
    EXPECT_TRUE(book.writeSuspended());
    EXPECT_FALSE(window->printMenuPanel()->isVisible());
    // Detached: typing writes no file.
    book.setField(store::Address2, QStringLiteral("ビル"));
    EXPECT_EQ(dir.readBytes(QStringLiteral("data/Tiv_Data/Gro0/") + on(QStringLiteral("上田"))), before);
    EXPECT_EQ(QDir(store::GroupFolderPath(book.dataRoot(), 0)).entryList(QDir::Files).size(), 1);

    // The signal through the mailbox label, with the sender's NUL; the label is idle after it.
    handedEntry(QStringLiteral("北野"));
    // The trailing NUL a sender may add is accepted; "123_1" is the same request the Shift+F12 key
    // makes.
    wiring->receiveSignal(QStringLiteral("123_1") + QChar(0));
    EXPECT_EQ(book.field(store::Name1), QStringLiteral("北野"));
    EXPECT_EQ(window->honorificBox(0)->currentText(), QStringLiteral("御中")) << "no honorific lines: kept";
    EXPECT_EQ(child<QLabel>(QStringLiteral("LabelSEND"))->text(), QStringLiteral("SEND"));
    EXPECT_FALSE(child<QLabel>(QStringLiteral("LabelSEND"))->isVisible());

    // A missing file leaves the texts, detached.
    QFile::remove(dir.path(QStringLiteral("exchange/tiv5r.sys")));
    // Reselecting the entry reloads 上田, so the next check shows that the signal without its file
    // keeps those texts and only detaches.
    book.selectEntry(0);
    wiring->receiveSignal(QStringLiteral("123_1"));
    EXPECT_EQ(book.field(store::Name1), QStringLiteral("上田"));
    EXPECT_TRUE(book.currentRecordPath().isEmpty());
    EXPECT_TRUE(book.writeSuspended());

    // Texts outside the table or without "_" change nothing.
    for (const QString &text : {QStringLiteral("123"), QString(), QStringLiteral("123_0"), QStringLiteral("SEND")})
        wiring->receiveSignal(text);
    EXPECT_EQ(book.field(store::Name1), QStringLiteral("上田"));
    EXPECT_TRUE(prompter.calls().empty());
}

// The "vapp5" argument makes start-up read the handed file itself. The tail's empty honorific line
// leaves box 0 at 様, and "殿" fills box 1.
TEST_F(SignalsWindowTest, StartedWithVapp5TheHandedEntryIsShownDetached)
{
    handedEntry(QStringLiteral("梅田"), {QStringLiteral("[TextEnd]"), QString(), QStringLiteral("殿")});
    open({QStringLiteral("vapp5")});
    EXPECT_EQ(book.field(store::Name1), QStringLiteral("梅田"));
    EXPECT_EQ(book.field(store::Address1), QStringLiteral("大阪府大阪市北区梅田1,2"));
    EXPECT_EQ(window->honorificBox(0)->currentText(), QStringLiteral("様"));
    EXPECT_EQ(window->honorificBox(1)->currentText(), QStringLiteral("殿"));
    EXPECT_TRUE(book.currentRecordPath().isEmpty());
    EXPECT_TRUE(book.writeSuspended());
    // Saved by the user, it becomes an entry of the group.
    book.SaveEntry();
    EXPECT_EQ(book.fileG().size(), 1);
    EXPECT_EQ(store::ReadRecordFile(book.currentRecordPath())[store::Address1],
              QStringLiteral("大阪府大阪市北区梅田1,2"));
}

TEST_F(SignalsWindowTest, ASignalOverTheSocketRunsBeforeTheSenderGoesOn)
{
    open();
    ASSERT_TRUE(wiring->listening());
    handedEntry(QStringLiteral("中之島"));
    // The sender blocks on its own thread while the main thread keeps the event loop running in
    // qWaitFor, so the window can take the signal. get() is called only once the future is ready,
    // and Handled means the handler had already run when the sender returned.
    auto sent = std::async(std::launch::async, [] { return platform::sendWindowSignal(kCaption, "123_1", 5000); });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sent.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 10000));
    EXPECT_EQ(sent.get(), platform::SignalResult::Handled);
    EXPECT_EQ(book.field(store::Name1), QStringLiteral("中之島"));
}

TEST_F(SignalsWindowTest, AltF11OpensTheRequestedEntryThroughTheHistory)
{
    storeEntry(QStringLiteral("山田"), QStringLiteral("a"), 0);
    storeEntry(QStringLiteral("佐藤"), QStringLiteral("b"), 3);
    open();
    book.selectEntry(0);
    window->showSettingsPanel();
    const QString wanted = line(QStringLiteral("佐藤"), 3);
    // The request file names the entry by its history line, so opening goes through the history,
    // switching to group 3 and closing the settings panel.
    exchange(store::kCalendarRequestFile, {wanted});
    wiring->receiveSignal(QStringLiteral("122_4"));
    EXPECT_EQ(book.currentGroup(), 3);
    EXPECT_EQ(book.field(store::Name1), QStringLiteral("佐藤"));
    EXPECT_EQ(book.currentRecordPath(), entryPath(on(QStringLiteral("佐藤")), 3));
    EXPECT_FALSE(window->settingsPanel()->isVisible());
    EXPECT_EQ(historyLines().value(0), wanted);
    // The real keys do the same. Opening the entry records it as every opening does, so a line
    // equal to it stays once; a received line with an older group name stays beside it.
    QTest::keyClick(window->fileList(), Qt::Key_F11, Qt::AltModifier);
    EXPECT_EQ(historyLines().count(wanted), 1);
    // Same entry and group as wanted, but with a group name that is no longer current. Opening it
    // records wanted at the top again, and the stale text stays as the second line.
    const QString stale = QStringLiteral("佐藤   [3:旧名]");
    exchange(store::kCalendarRequestFile, {stale});
    wiring->receiveSignal(QStringLiteral("122_4"));
    EXPECT_EQ(historyLines().mid(0, 2), (QStringList{wanted, stale}));
    const QStringList lines = historyLines();

    // A line that names no entry, or no group, is told and changes nothing else.
    for (const QString &bad :
         {QStringLiteral("いない   [3:x]"), QStringLiteral("佐藤   [99:x]"), QStringLiteral("佐藤")}) {
        SCOPED_TRACE(bad.toStdString());
        prompter.clear();
        exchange(store::kCalendarRequestFile, {bad});
        wiring->receiveSignal(QStringLiteral("122_4"));
        ASSERT_EQ(prompter.calls().size(), 1u);
        EXPECT_EQ(prompter.last().text, listops::historyNotFoundText());
        EXPECT_EQ(prompter.last().title, QStringLiteral("履歴"));
        EXPECT_EQ(historyLines(), lines);
        EXPECT_EQ(book.currentRecordPath(), entryPath(on(QStringLiteral("佐藤")), 3));
    }
    // A missing file does nothing at all.
    prompter.clear();
    QFile::remove(dir.path(QStringLiteral("exchange/pSelectCWreq.sys")));
    wiring->receiveSignal(QStringLiteral("122_4"));
    EXPECT_TRUE(prompter.calls().empty());
    EXPECT_EQ(book.currentRecordPath(), entryPath(on(QStringLiteral("佐藤")), 3));
}

TEST_F(SignalsWindowTest, CalendarPanelAndTheSendToBothCalendars)
{
    storeEntry(QStringLiteral("山田"), QStringLiteral("a"));
    open();
    // With the history empty the button only tells.
    wiring->receiveSignal(QStringLiteral("122_1"));
    ASSERT_TRUE(calendarShown());
    release(QStringLiteral("CommandOp_27"));
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().text, links::calendarChooseFirstText());
    EXPECT_FALSE(QFileInfo::exists(dir.path(QStringLiteral("exchange/pSelect.sys"))));
    EXPECT_TRUE(calendarShown());

    // The second calendar names its window; a missing file changes nothing.
    const QString second = QStringLiteral("Dorvalis 2[Wendaloomアプリ]");
    window->hideCalendarPanel();
    // Without the calendar-window file, "122_2" neither shows the panel nor sets a second title;
    // Ctrl+F11 with the file present does both.
    wiring->receiveSignal(QStringLiteral("122_2"));
    EXPECT_FALSE(calendarShown());
    exchange(store::kCalendarWindowFile, {second});
    QTest::keyClick(window->fileList(), Qt::Key_F11, Qt::ControlModifier);
    EXPECT_TRUE(calendarShown());
    EXPECT_EQ(wiring->secondCalendarTitle(), second);
    // The panel covers the window's full width, from the top down to Label2.
    EXPECT_EQ(window->calendarPanel()->geometry(), QRect(0, 0, window->width(), child(QStringLiteral("Label2"))->y()));

    // An entry chosen in the list goes to the top of the history; the right button sends and
    // keeps the panel.
    book.selectEntry(0);
    install(QStringLiteral("rumox"));
    // The window is marked as existing on the recording desktop, so the send signals it without
    // starting anything; the prompter's Ok answers the confirmation.
    desktop.windows.insert(second);
    prompter.clear();
    prompter.answer(Prompter::Answer::Ok);
    release(QStringLiteral("CommandOp_27"), Qt::RightButton);
    // The file holds the entry's history line in CP932 followed by three CRLFs.
    EXPECT_EQ(dir.readBytes(QStringLiteral("exchange/pSelect.sys")),
              testsupport::cp932(line(QStringLiteral("山田"), 0)) + "\r\n\r\n\r\n");
    EXPECT_EQ(desktop.signalled, std::vector<QString>{second + QStringLiteral(" 123_1")});
    EXPECT_TRUE(calendarShown());
    // The left button sends and closes it.
    prompter.answer(Prompter::Answer::Ok);
    release(QStringLiteral("CommandOp_27"));
    EXPECT_EQ(desktop.signalled.size(), 2u);
    EXPECT_FALSE(calendarShown());

    // Shift+F11 forgets the second calendar: the first one is started and waited for.
    wiring->receiveSignal(QStringLiteral("122_1"));
    EXPECT_TRUE(wiring->secondCalendarTitle().isEmpty());
    install(QStringLiteral("rumo"));
    const QString first = QStringLiteral("Dorvalis[Wendaloomアプリ]");
    // The started program's window appears at once, so the wait for it ends well within the limit.
    desktop.onStart = [&](const QString &, const QStringList &) { desktop.windows.insert(first); };
    prompter.answer(Prompter::Answer::Ok);
    release(QStringLiteral("CommandOp_27"));
    // The program path, then a space before the (empty) arguments.
    EXPECT_EQ(desktop.started.back(), dir.path(QStringLiteral("programs/rumo")) + QLatin1Char(' '));
    EXPECT_EQ(desktop.signalled.back(), first + QStringLiteral(" 123_1"));
}

TEST_F(SignalsWindowTest, ShiftF9FillsThePostalCodeAndCtrlFFocusesTheSearchBox)
{
    storeEntry(QStringLiteral("丸の内"), QStringLiteral("東京都千代田区丸の内1-1"));
    open();
    book.selectEntry(0);
    exchange(store::kPostalAnswerFile, {QStringLiteral("100-0005"), QStringLiteral("東京都千代田区丸の内")});
    // With No answered, the postal code is filled in and Address1 keeps its longer text.
    prompter.answer(Prompter::Answer::No);
    wiring->receiveSignal(QStringLiteral("120_1"));
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().title, QStringLiteral("Sarvonne-住所自動入力機能"));
    EXPECT_EQ(book.field(store::PostalCode), QStringLiteral("100-0005"));
    EXPECT_EQ(book.field(store::Address1), QStringLiteral("東京都千代田区丸の内1-1"));
    auto *address = child<QLineEdit>(QStringLiteral("Text1_1"));
    // Focus moves to the address field with the cursor at its end.
    EXPECT_TRUE(address->hasFocus());
    EXPECT_EQ(address->cursorPosition(), address->text().size());
    // Typing into a tied entry writes it, as the user's own typing does.
    EXPECT_EQ(store::ReadRecordFile(entryPath(on(QStringLiteral("丸の内"))))[store::PostalCode],
              QStringLiteral("100-0005"));

    // Ctrl+F as a signal and as the real keys, from any control.
    wiring->receiveSignal(QStringLiteral("70_2"));
    EXPECT_TRUE(child(QStringLiteral("TextKensaku"))->hasFocus());
    window->fileList()->setFocus();
    QTest::keyClick(window->fileList(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(child(QStringLiteral("TextKensaku"))->hasFocus());

    // Shift+F9 pressed for real without snpC.sys does nothing.
    QFile::remove(dir.path(QStringLiteral("exchange/snpC.sys")));
    prompter.clear();
    QTest::keyClick(address, Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(SignalsWindowTest, LinkButtonsAndShortcutBoxes)
{
    storeEntry(QStringLiteral("山田"), QStringLiteral("a"));
    open();
    book.selectEntry(0);
    const struct
    {
        QString url;
        QString opened;
    } urls[] = {
        {QStringLiteral("http://example.jp/"), QStringLiteral("http://example.jp/")},
        {QStringLiteral("https://example.jp/"), QStringLiteral("https://example.jp/")},
        {QStringLiteral("HTTP://EXAMPLE.JP/"), links::kHomePage},
        {QString(), links::kHomePage},
    };
    for (const auto &u : urls) {
        desktop.opened.clear();
        book.setField(store::Url, u.url);
        release(QStringLiteral("CommandOp_22"));
        EXPECT_EQ(desktop.opened, std::vector<QString>{u.opened}) << u.url.toStdString();
    }
    desktop.opened.clear();
    release(QStringLiteral("CommandOp_61"));
    EXPECT_EQ(desktop.opened, std::vector<QString>{links::kHomePage});

    // The tool: the install offer while it is missing, started once it is there.
    desktop.opened.clear();
    // Yes to the install offer opens the home page and starts nothing; once the program is
    // installed, the same button starts it.
    prompter.answer(Prompter::Answer::Yes);
    window->showSettingsPanel();
    release(QStringLiteral("CommandOp_3"));
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().text,
              QStringLiteral("Travik をインストールする必要があります。\r\nインストールしますか？"));
    EXPECT_EQ(desktop.opened, std::vector<QString>{links::kHomePage});
    EXPECT_TRUE(desktop.started.empty());
    install(QStringLiteral("kolvo"));
    release(QStringLiteral("CommandOp_3"));
    EXPECT_EQ(desktop.started, std::vector<QString>{dir.path(QStringLiteral("programs/kolvo")) + QLatin1Char(' ')});

    // The shortcut boxes write and remove desktop entries while the shortcut tool is missing.
    const links::ShortcutFolders folders{dir.path(QStringLiteral("apps")), dir.path(QStringLiteral("Desktop"))};
    wiring->setShortcutFolders([folders] { return folders; });
    auto *box = child<QCheckBox>(QStringLiteral("CheckSC_0"));
    // Clicks near the box's left edge at half its height; the first click creates the desktop
    // entry and the second removes it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    ASSERT_TRUE(box->isChecked());
    EXPECT_TRUE(QFileInfo(dir.path(QStringLiteral("Desktop/marbello-tivr.desktop"))).isFile());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    EXPECT_FALSE(QFileInfo::exists(dir.path(QStringLiteral("Desktop/marbello-tivr.desktop"))));
}
