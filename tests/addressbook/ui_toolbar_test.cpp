// The main window's switchboard, panels, field item names, layout, hover highlight and settings,
// driven through the real widgets.
#include "addressbook/addressbook.h"
#include "addressbook/ui/hoverhighlight.h"
#include "addressbook/ui/icons.h"
#include "addressbook/ui/mainwindow.h"
#include "addressbook/ui/signalwiring.h"
#include "picture/ui/pictureuser.h"
#include "platform/folders.h"
#include "platform/testing/recordingdesktop.h"
#include "platform/testing/scriptedprompter.h"
#include "print/settings.h"
#include "print/ui/settingspanel.h"
#include "store/cp932.h"
#include "store/datafolder.h"
#include "store/recordnames.h"
#include "tests/support/tempdir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace addressbook;
using addressbook::ui::MainWindow;
using platform::Prompter;

namespace {

// Each character goes out as its own key click with Key_unknown as the key code, so the character
// travels only in the event's text. This lets non-Latin text such as 田中 reach a line edit without
// a matching key code.
void typeText(QWidget *w, const QString &text)
{
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// A mouse move with no button held, as the window system delivers it to the widget under the
// mouse (QTest's move only sets the cursor without buttons, which the offscreen screen ignores).
void hoverOver(QWidget *w, QPoint pos = QPoint(-1, -1))
{
    // QPoint(-1, -1) means no position was given, and the widget's centre is used instead. A
    // caller that passes (-1, -1) on purpose also gets the centre.
    if (pos == QPoint(-1, -1))
        pos = w->rect().center();
    // The event carries both the local point and its screen point from mapToGlobal, so a receiver
    // can read either one.
    QMouseEvent me(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
    // sendEvent delivers the event at once, so a test can check the hover state on the very next
    // line.
    QApplication::sendEvent(w, &me);
}

// Each test gets a fresh temporary folder, a scripted prompter, a recording desktop and an
// AddressBook that uses both. The window is created lazily, so a test can connect signals or add
// side panels between create() and open().
class ToolbarTest : public ::testing::Test
{
protected:
    // dir, prompter and desktop are declared before book, so they are built before it and
    // destroyed after it. window is declared last, so it is destroyed first, while the book it was
    // given still exists.
    ToolbarTest() : book(prompter, desktop)
    {
        // The data root is only named here. The exchange folder is created on the next lines
        // because tiv13.ini is written there when the window closes.
        book.setDataRoot(dir.path(QStringLiteral("data")));
        book.setExchangeFolder(dir.path(QStringLiteral("exchange")));
        QDir().mkpath(book.exchangeFolder());
    }
    // Calling create() again replaces the existing window, and the old one is destroyed.
    void create() { window = std::make_unique<MainWindow>(book); }
    void open(const QStringList &arguments = {})
    {
        // Tests that must connect to the window before start-up call create() themselves, and
        // open() then reuses that window.
        if (!window)
            create();
        // A fatal assertion inside a void helper returns only from the helper, not from the test.
        // A failed start-up is still recorded, but the test body goes on.
        ASSERT_TRUE(window->startUp(arguments));
        window->show();
        // Both waits are needed: keyboard focus and key clicks reach the widgets only once the
        // window is shown and active.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // The lookup is by object name and covers all descendants. A missing widget records a failure
    // with its name, but null is still returned, so a caller that dereferences the result must
    // ASSERT on it first.
    template <class T = QWidget> T *child(const QString &name) const
    {
        T *w = window->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    void release(const QString &button, Qt::MouseButton which = Qt::LeftButton)
    {
        // A missing button ends only this helper, and the failure is already recorded by child().
        QWidget *b = child(button);
        ASSERT_NE(b, nullptr);
        // The press and the release use the same button at the button's centre, so the release
        // lands inside it and the window treats it as a completed click.
        QTest::mousePress(b, which, {}, b->rect().center());
        QTest::mouseRelease(b, which, {}, b->rect().center());
    }
    // The side panel is a bare 180×160 frame named PictureGSubMenu_n. It must be added after
    // create() and before open(), so that start-up places and hides it like the window's own
    // panels.
    QFrame *placeholderPanel(int n)
    {
        auto *panel = new QFrame;
        panel->setObjectName(QStringLiteral("PictureGSubMenu_") + QString::number(n));
        panel->resize(180, 160);
        window->addSidePanel(panel);
        return panel;
    }
    // The settings file lives in the exchange folder, not the data root.
    QString settingsFile() const { return book.exchangeFolder() + QStringLiteral("/tiv13.ini"); }
    QStringList settingsLines() const
    {
        QFile f(settingsFile());
        // A missing or unreadable file gives an empty list, so a comparison with the expected
        // lines fails visibly.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString text = store::decodeCp932(f.readAll());
        // The file is CP932 text with CRLF line ends. Splitting "a\r\nb\r\n" gives {"a", "b", ""},
        // and the trailing empty entry left by the final CRLF is removed below.
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    // This counts every prompter message whose text contains part, whatever its icon or title,
    // across all calls since the test began.
    int messagesWith(const QString &part) const
    {
        int n = 0;
        for (const auto &call : prompter.calls())
            if (call.text.contains(part))
                ++n;
        return n;
    }

    testsupport::TempDir dir;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    AddressBook book;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(ToolbarTest, EveryButtonStandsAtItsPlaceWithItsTooltipAndPicture)
{
    open();
    struct Expected
    {
        int index;
        int left;
        const char16_t *tip;
    };
    // Each entry gives the button's number in the CommandOp_n name, its left edge in twips and its
    // tooltip. The left edges mostly step by 720, one button width, with wider gaps after 2160 and
    // 7200.
    const Expected band[] = {
        {50, 0, u"チェックメニュー"},  {20, 720, u"削除"},      {16, 1440, u"並べ替え"},
        {12, 2160, u"メール一斉送信"}, {11, 3960, u"各種印刷"}, {8, 5760, u"クリア"},
        {9, 6480, u"コピー"},          {10, 7200, u"保存"},     {61, 9720, u"Wendaloomホームページへアクセスします"},
        {60, 10440, u"説明書"},        {6, 11160, u"設定"},
    };
    for (const Expected &e : band) {
        QWidget *b = child(QStringLiteral("CommandOp_") + QString::number(e.index));
        ASSERT_NE(b, nullptr);
        // Every band button is a 720-twip square whose top is at 240 twips.
        EXPECT_EQ(b->geometry(),
                  QRect(window->twips(e.left), window->twips(240), window->twips(720), window->twips(720)))
            << e.index;
        EXPECT_EQ(b->toolTip(), QString::fromUtf16(e.tip));
        // The picture check goes to the icon table by index, not to the widget.
        EXPECT_TRUE(icons::hasCommandOpIcon(e.index)) << e.index;
    }
    EXPECT_EQ(child(QStringLiteral("CommandOp_23"))->toolTip(),
              QStringLiteral("グループ名称変更・一括コピー・一括削除・更新"));
    EXPECT_EQ(child(QStringLiteral("CommandOp_5"))->toolTip(), QStringLiteral("戻る"));
    EXPECT_EQ(child(QStringLiteral("CommandOp_28"))->toolTip(), QStringLiteral("閉じる"));
    EXPECT_EQ(child(QStringLiteral("CommandOp_27"))->toolTip(),
              QStringLiteral("右ボタンでクリックすると連続して登録できます"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("LabelVVer_1"))->text(), QStringLiteral("　各種印刷"));
    // These names are looked up only so that a missing widget records a failure; the results are
    // not used.
    for (const char *name : {"PictureN", "PictureN2", "PictureLPO", "PictureLPO2", "PictureSelect", "LabelVVer_3",
                             "CommandOp_3", "CommandOp_4", "ImageYoushi", "ComboD", "CheckAutoSave", "LabelName2"})
        child(QString::fromLatin1(name));
    // The full panels are closed at start; the menus are pop-ups with their items in order.
    EXPECT_FALSE(child(QStringLiteral("PictureN"))->isVisible());
    EXPECT_FALSE(child(QStringLiteral("PictureLPO"))->isVisible());
    EXPECT_FALSE(child(QStringLiteral("PictureSelect"))->isVisible());
    QStringList group;
    // Actions are written as "objectName=text", and separators as "-", so both order and wording
    // are compared in a single list.
    for (QAction *a : window->groupMenu()->actions())
        group << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + QLatin1Char('=') + a->text());
    EXPECT_EQ(group,
              (QStringList{QStringLiteral("mGroA_1=並べ替え"), QStringLiteral("mGroA_2=敬称"), QStringLiteral("-"),
                           QStringLiteral("mGro_0=グループ名称変更"), QStringLiteral("mGro_1=他グループへ一括コピー"),
                           QStringLiteral("mGro_2=グループ内一括削除"), QStringLiteral("mGro_3=最新の情報に更新")}));
    QStringList check;
    for (QAction *a : window->checkMenu()->actions())
        check << a->objectName() + QLatin1Char('=') + a->text();
    EXPECT_EQ(check, (QStringList{QStringLiteral("mCheck_1=すべてチェック"),
                                  QStringLiteral("mCheck_2=すべてのチェックを入れ替え"),
                                  QStringLiteral("mCheck_3=条件チェック")}));
    // The record picture is the real one, tied to the editor.
    auto *picture = child<picture::PictureUser>(QStringLiteral("PictureUser"));
    ASSERT_NE(picture, nullptr);
    // The book's record picture must be this same widget, compared as the RecordPicture base, so
    // editor changes reach the picture that is shown.
    EXPECT_EQ(book.recordPicture(), static_cast<picture::RecordPicture *>(picture));
    EXPECT_EQ(picture->geometry(),
              QRect(window->twips(9360), window->twips(1560), window->twips(1455), window->twips(1455)));
}

TEST_F(ToolbarTest, AButtonReleasedWithTheRightMouseButtonActs)
{
    open();
    // The current folder is moved to the root first, so the later check proves the window switched
    // to the program folder itself.
    QDir::setCurrent(QDir::rootPath());
    auto *name1 = child<QLineEdit>(QStringLiteral("Text1_4"));
    name1->setFocus();
    typeText(name1, QStringLiteral("田中"));
    // A right-button release on the save button saves the typed name into group 0 under a file
    // name made of the checked mark, the name gap and the name.
    release(QStringLiteral("CommandOp_10"), Qt::RightButton);
    const QString saved = QString(store::kChecked) + store::kNameGap + QStringLiteral("田中");
    EXPECT_TRUE(QFile::exists(store::GroupFolderPath(book.dataRoot(), 0) + QLatin1Char('/') + saved));
    EXPECT_EQ(prompter.last().text, saved + QStringLiteral("として登録します"));
    // Before acting, the program's folder became the current folder.
    EXPECT_EQ(QDir::currentPath(), QDir(platform::programFolder()).absolutePath());
    // The middle button clears.
    release(QStringLiteral("CommandOp_8"), Qt::MiddleButton);
    EXPECT_TRUE(name1->text().isEmpty());
    // A press that leaves the button before the release does nothing.
    QSignalSpy released(window.get(), &MainWindow::commandOpReleased);
    QWidget *copy = child(QStringLiteral("CommandOp_9"));
    // The release at (-5, -5) falls outside the button's rect, so the press never completes a
    // click and commandOpReleased must not fire.
    QTest::mousePress(copy, Qt::LeftButton, {}, copy->rect().center());
    QTest::mouseRelease(copy, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(released.count(), 0);
}

TEST_F(ToolbarTest, OpeningTheSortPanelHidesAnOpenSidePanel)
{
    create();
    // Both panels are added before open() so that start-up hides and places them.
    QFrame *bulkCopy = placeholderPanel(1);
    QFrame *honorifics = placeholderPanel(5);
    int sortOpened = 0;
    // This is connected before open() so that every request, including any during start-up, is
    // counted.
    QObject::connect(window.get(), &MainWindow::sortPanelRequested, [&] { ++sortOpened; });
    open();
    // Side panels are hidden at start and centred over the record list.
    EXPECT_FALSE(bulkCopy->isVisible());
    EXPECT_EQ(bulkCopy->parentWidget(), window.get());
    const QRect list = child(QStringLiteral("FileG"))->geometry();
    EXPECT_NEAR(bulkCopy->geometry().center().x(), list.center().x(), 1);
    // The expected centre is twips(1920 + 2355), that is twips(4275), because integer division
    // gives 4710 / 2 = 2355. A 2-pixel tolerance covers rounding.
    EXPECT_NEAR(bulkCopy->geometry().center().y(), window->twips(1920 + 4710 / 2), 2);

    bulkCopy->show();
    // The sort button hides whichever side panel is open before it asks for the sort panel.
    release(QStringLiteral("CommandOp_16"));
    EXPECT_FALSE(bulkCopy->isVisible());
    EXPECT_EQ(sortOpened, 1);

    honorifics->show();
    // The group menu's sort item takes the same path as the sort button, so a second panel is
    // hidden and a second request is made.
    window->groupMenu()->findChild<QAction *>(QStringLiteral("mGroA_1"))->trigger();
    EXPECT_FALSE(honorifics->isVisible());
    EXPECT_EQ(sortOpened, 2);
}

TEST_F(ToolbarTest, AGroupSwitchClosesTheSidePanels)
{
    create();
    QFrame *groupName = placeholderPanel(3);
    open();
    groupName->show();
    auto *comboG = child<QComboBox>(QStringLiteral("ComboG"));
    comboG->setFocus();
    // Down in the group combo moves from group 0 to group 1, and the switch itself closes the open
    // side panel.
    QTest::keyClick(comboG, Qt::Key_Down);
    EXPECT_EQ(book.currentGroup(), 1);
    EXPECT_FALSE(groupName->isVisible());
    // The group button hides them too before its menu shows.
    groupName->show();
    release(QStringLiteral("CommandOp_23"));
    EXPECT_FALSE(groupName->isVisible());
    EXPECT_TRUE(window->groupMenu()->isVisible());
    // The pop-up is closed so it does not stay open into the next test.
    window->groupMenu()->hide();
}

TEST_F(ToolbarTest, MenuItemsReachTheirOperationsOnceConnected)
{
    create();
    QList<int> group, checks;
    int honorifics = 0;
    // All three receivers are connected before open(). The enabled state of the menu items depends
    // on which signals have receivers.
    QObject::connect(window.get(), &MainWindow::groupOperationRequested, [&](int n) { group << n; });
    QObject::connect(window.get(), &MainWindow::checkMenuItemChosen, [&](int n) { checks << n; });
    QObject::connect(window.get(), &MainWindow::honorificPanelRequested, [&] { ++honorifics; });
    open();
    release(QStringLiteral("CommandOp_50"));
    QMenu *menuCheck = window->checkMenu();
    EXPECT_TRUE(menuCheck->isVisible());
    for (QAction *a : menuCheck->actions())
        EXPECT_TRUE(a->isEnabled());
    menuCheck->hide();
    // The items are triggered in reverse, so the list 3, 2, 1 shows that the number comes from
    // each item and not from the order of the calls.
    for (int n = 3; n >= 1; --n)
        menuCheck->findChild<QAction *>(QStringLiteral("mCheck_") + QString::number(n))->trigger();
    EXPECT_EQ(checks, (QList<int>{3, 2, 1}));
    for (int n = 0; n <= 3; ++n)
        window->groupMenu()->findChild<QAction *>(QStringLiteral("mGro_") + QString::number(n))->trigger();
    // mGroA_2 asks for the honorific panel instead of sending a group operation number.
    window->groupMenu()->findChild<QAction *>(QStringLiteral("mGroA_2"))->trigger();
    EXPECT_EQ(group, (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(honorifics, 1);
    // Nothing connected to the sort yet: its item is offered disabled.
    window->showGroupMenu(window->mapToGlobal(QPoint(10, 10)));
    EXPECT_FALSE(window->groupMenu()->findChild<QAction *>(QStringLiteral("mGroA_1"))->isEnabled());
    EXPECT_TRUE(window->groupMenu()->findChild<QAction *>(QStringLiteral("mGro_2"))->isEnabled());
    window->groupMenu()->hide();
}

TEST_F(ToolbarTest, PanelsCoverTheWindowUntilTheirBackButton)
{
    open();
    QWidget *settings = child(QStringLiteral("PictureLPO"));
    release(QStringLiteral("CommandOp_6"));
    ASSERT_TRUE(settings->isVisible());
    EXPECT_EQ(settings->geometry(), window->rect());
    QWidget *frame = child(QStringLiteral("PictureLPO2"));
    const int band = child(QStringLiteral("LabelVVer_2"))->height();
    // The frame is centred horizontally in the window and vertically in the area below the band.
    // With H = 600, band = 40 and frame height 400, y = (600 − 40 − 400) / 2 + 40 = 120.
    EXPECT_NEAR(frame->x(), (window->width() - frame->width()) / 2, 1);
    EXPECT_NEAR(frame->y(), (window->height() - band - frame->height()) / 2 + band, 1);
    // The back button keeps 3.4 mm from the right edge in a window of the design width.
    QWidget *back = child(QStringLiteral("CommandOp_4"));
    EXPECT_NEAR(back->geometry().right() + 1, window->width() - 3.4 * window->pixelsPerMm(), 1.5);
    // The back button closes the panel with the right mouse button too.
    release(QStringLiteral("CommandOp_4"), Qt::RightButton);
    EXPECT_FALSE(settings->isVisible());

    QWidget *print = child(QStringLiteral("PictureN"));
    release(QStringLiteral("CommandOp_11"));
    ASSERT_TRUE(print->isVisible());
    EXPECT_EQ(print->geometry(), window->rect());
    // The print panel follows the window's size after it has been opened, and its inner frame is
    // re-centred: 1000 / 2 gives x = 500.
    window->resize(1000, 800);
    EXPECT_EQ(print->geometry(), window->rect());
    QWidget *printFrame = child(QStringLiteral("PictureN2"));
    EXPECT_NEAR(printFrame->geometry().center().x(), 500, 1);
    release(QStringLiteral("CommandOp_5"));
    EXPECT_FALSE(print->isVisible());

    // In a window narrower than 11190 twips the close buttons stay where they were.
    window->resize(window->twips(9000), 600);
    // Below 11190 twips of width, the close and back buttons keep the positions they already had.
    // The check resizes from 9000 to 8000 twips and compares the positions before and after.
    const QPoint closeAt = child(QStringLiteral("CommandOp_5"))->pos();
    release(QStringLiteral("CommandOp_6"));
    const QPoint backAt = child(QStringLiteral("CommandOp_4"))->pos();
    window->resize(window->twips(8000), 600);
    EXPECT_EQ(child(QStringLiteral("CommandOp_5"))->pos(), closeAt);
    EXPECT_EQ(child(QStringLiteral("CommandOp_4"))->pos(), backAt);
    EXPECT_EQ(settings->geometry(), window->rect());
    release(QStringLiteral("CommandOp_4"));

    // The calendar panel reaches down to the search band and closes with its button.
    window->showCalendarPanel();
    QWidget *calendar = child(QStringLiteral("PictureSelect"));
    EXPECT_TRUE(calendar->isVisible());
    // The calendar panel spans the full width, and its height stops at the top of the search band
    // Label2.
    EXPECT_EQ(calendar->geometry(), QRect(0, 0, window->width(), child(QStringLiteral("Label2"))->y()));
    release(QStringLiteral("CommandOp_28"));
    EXPECT_FALSE(calendar->isVisible());

    // The postal code button is there for the postal code search.
    QSignalSpy vapp(window.get(), &MainWindow::vappReleased);
    // vappReleased carries the button's number, 28, taken from the CommandVApp_28 name.
    release(QStringLiteral("CommandVApp_28"), Qt::RightButton);
    ASSERT_EQ(vapp.count(), 1);
    EXPECT_EQ(vapp[0][0].toInt(), 28);
    EXPECT_EQ(child(QStringLiteral("CommandVApp_28"))->toolTip(), QStringLiteral("Sarvonne"));

    // The manual and the import/export tool are started from the program's folder.
    release(QStringLiteral("CommandOp_60"));
    // The manual goes to the desktop to open, as tivr.htm in the program folder.
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], platform::programFolder() + QStringLiteral("/tivr.htm"));
    // Without a program to show it, the manual's path is told.
    prompter.clear();
    // With the desktop's open made to fail, one warning is shown, giving the manual's path after a
    // CRLF.
    desktop.openSucceeds = false;
    release(QStringLiteral("CommandOp_60"));
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().icon, platform::Prompter::Icon::Warning);
    EXPECT_EQ(prompter.last().text,
              QStringLiteral("説明書を開けません\r\n") + platform::programFolder() + QStringLiteral("/tivr.htm"));
    desktop.openSucceeds = true;
    // The tool lies in the program's folder (here a folder of the test's own).
    dir.writeBytes(QStringLiteral("programs/kolvo"), "#!/bin/sh\n");
    QFile::setPermissions(dir.path(QStringLiteral("programs/kolvo")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The wiring object's program folder is pointed at the test folder, so the tool is looked for
    // there.
    window->findChild<ui::SignalWiring *>()->setProgramFolder(dir.path(QStringLiteral("programs")));
    release(QStringLiteral("CommandOp_3"));
    ASSERT_EQ(desktop.started.size(), 1u);
    // Only the start of the started entry is compared with the tool's path.
    EXPECT_TRUE(desktop.started[0].startsWith(dir.path(QStringLiteral("programs")) + QStringLiteral("/kolvo")));
}

TEST_F(ToolbarTest, DoubleClickingADataLabelRenamesItAndRebuildsTheLists)
{
    create();
    QList<QStringList> announced;
    QObject::connect(window.get(), &MainWindow::fieldItemNamesChanged, [&](const QStringList &n) { announced << n; });
    open();
    // Start-up announces the names before and after the settings.
    EXPECT_EQ(announced.size(), 2);
    auto *comboD = child<QComboBox>(QStringLiteral("ComboD"));
    // A non-zero choice is set first, so the later check shows that rebuilding the list keeps the
    // current index.
    comboD->setCurrentIndex(5);

    auto *label = child<QLabel>(QStringLiteral("Label1_15"));
    // The queued answer is used by the next input box, the one that the double-click on Label1_15
    // opens.
    prompter.answerInput(QStringLiteral("誕生日"));
    QTest::mouseDClick(label, Qt::LeftButton, {}, label->rect().center());
    EXPECT_EQ(label->text(), QStringLiteral("誕生日"));
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().title, QStringLiteral("Marbello[Wendaloomアプリ]"));
    // Renaming Label1_15 changes ComboD item 3 and entry 2 of the announced names. The list keeps
    // its 13 items and its choice of 5.
    EXPECT_EQ(comboD->itemText(3), QStringLiteral("誕生日"));
    EXPECT_EQ(comboD->count(), 13);
    EXPECT_EQ(comboD->currentIndex(), 5);
    ASSERT_EQ(announced.size(), 3);
    EXPECT_EQ(announced.last().value(2), QStringLiteral("誕生日"));
    EXPECT_EQ(window->fieldItemNames().value(2), QStringLiteral("誕生日"));

    // A cancelled box changes nothing; the labels of other fields do not react.
    prompter.cancelInput();
    QTest::mouseDClick(label, Qt::LeftButton, {}, label->rect().center());
    EXPECT_EQ(label->text(), QStringLiteral("誕生日"));
    QWidget *name1Label = child(QStringLiteral("Label1_4"));
    QWidget *memoLabel = child(QStringLiteral("Label1_11"));
    QTest::mouseDClick(name1Label, Qt::LeftButton, {}, name1Label->rect().center());
    QTest::mouseDClick(memoLabel, Qt::LeftButton, {}, memoLabel->rect().center());
    // Only the two boxes for Label1_15 were shown. The double-clicks on Label1_4 and Label1_11
    // raised none.
    EXPECT_EQ(prompter.calls().size(), 2u);
    EXPECT_EQ(announced.size(), 3);
}

TEST_F(ToolbarTest, TheEditorBodyScrollsOrSpreadsWithTheWindowHeight)
{
    open();
    QScrollBar *bar = window->vScroll();
    auto *memo1 = child(QStringLiteral("Text1_21"));
    auto *memo2 = child(QStringLiteral("Text1_22"));
    auto *lastLabel = child(QStringLiteral("Label1_22"));
    // twips(1575) is the memo height at the design size.
    const int designMemo = window->twips(1575);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(memo1->height(), designMemo);
    // The bar is moved to its maximum, so the later reset to 0 can be seen.
    bar->setValue(bar->maximum());

    // Tall: no bar, the data rows at the bottom, the memos grown between.
    window->resize(1000, 1200);
    QWidget *body = window->editorBody();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(body->height(), window->editorFrame()->height());
    // 6120 + 360 × 9 = 9360 is the last label's design y. In a tall window it keeps its design
    // distance from the bottom, 9751 − 9360 = 391 twips.
    EXPECT_NEAR(lastLabel->y(), body->height() - window->twips(9751 - (6120 + 360 * 9)), 2);
    EXPECT_GT(memo1->height(), designMemo + 100);
    // Both memos share the extra height about equally, and Label1_23 moves down with the second
    // memo.
    EXPECT_NEAR(memo2->height(), memo1->height(), 1);
    EXPECT_EQ(child(QStringLiteral("Label1_23"))->y(), memo2->y());
    EXPECT_LT(memo2->geometry().bottom(), child(QStringLiteral("Label1_13"))->y());
    // The stretched fields reach the body's right edge less the labels' margin.
    EXPECT_NEAR(child(QStringLiteral("Text1_1"))->geometry().right() + 1, body->width() - window->twips(120), 1);

    // Back to the design size: design rows, the bar at 0.
    window->resize(window->twips(11970), window->twips(8595));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(memo1->height(), designMemo);
    EXPECT_EQ(memo2->y(), window->twips(4440));
    EXPECT_EQ(lastLabel->y(), window->twips(6120 + 360 * 9));
    // PictureGSubMenu_0 ends at the window's bottom edge, and FileG ends right where it begins.
    EXPECT_EQ(child(QStringLiteral("PictureGSubMenu_0"))->geometry().bottom() + 1, window->height());
    EXPECT_EQ(child(QStringLiteral("FileG"))->geometry().bottom() + 1, child(QStringLiteral("PictureGSubMenu_0"))->y());
}

TEST_F(ToolbarTest, TheHoverTintFollowsTheMouseOverButtons)
{
    open();
    ui::HoverHighlight *hover = window->hoverHighlight();
    QWidget *save = child(QStringLiteral("CommandOp_10"));
    hoverOver(save);
    // The tint is a separate widget, placed over the hovered button with the button's own geometry
    // and parented to the window.
    ASSERT_NE(hover->shown(), nullptr);
    EXPECT_TRUE(hover->shown()->isVisible());
    EXPECT_EQ(hover->shown()->geometry(), save->geometry());
    EXPECT_EQ(hover->shown()->parentWidget(), window.get());

    // A move over the search band hides it.
    QWidget *band = child(QStringLiteral("Label2"));
    // The point is taken near the band's right end so that it lies on the band itself, away from
    // anything placed over it.
    hoverOver(band, QPoint(band->width() - 20, band->height() / 2));
    EXPECT_EQ(hover->shown(), nullptr);

    // The editor body has its own tint; the window's one goes.
    QWidget *mail = child(QStringLiteral("CommandOp_21"));
    hoverOver(save);
    // The window's tint is kept so it can be checked after the mouse moves into the editor body.
    auto *windowTint = hover->shown();
    hoverOver(mail);
    ASSERT_NE(hover->shown(), nullptr);
    // Buttons inside the editor body get a tint parented to the body, and the window's tint is
    // hidden.
    EXPECT_EQ(hover->shown()->parentWidget(), window->editorBody());
    EXPECT_FALSE(windowTint->isVisible());
    // A move over a field of the body hides it; a release over a button hides it before acting.
    QWidget *address = child(QStringLiteral("Text1_1"));
    hoverOver(address);
    EXPECT_EQ(hover->shown(), nullptr);
    hoverOver(save);
    ASSERT_NE(hover->shown(), nullptr);
    // The receiver records whether the tint was already gone at the moment the signal fired, which
    // shows the tint is hidden before the button acts.
    bool hiddenBeforeAction = false;
    QObject::connect(window.get(), &MainWindow::commandOpReleased,
                     [&] { hiddenBeforeAction = hover->shown() == nullptr; });
    QWidget *copy = child(QStringLiteral("CommandOp_9"));
    QTest::mousePress(copy, Qt::LeftButton, {}, copy->rect().center());
    QTest::mouseRelease(copy, Qt::LeftButton, {}, copy->rect().center());
    EXPECT_TRUE(hiddenBeforeAction);
}

TEST_F(ToolbarTest, SettingsComeBackFromTheFileAndGoBackAtClose)
{
    // A file as a previous run wrote it, with a reserved line 9 and a sorted view.
    QStringList lines = {QStringLiteral("10.5pt"),   QStringLiteral("90"), QStringLiteral("3"), QStringLiteral("-1.5"),
                         QStringLiteral("40"),       QStringLiteral("7"),  QStringLiteral("2"), QString(),
                         QStringLiteral("reserved"), QStringLiteral("4"),  QStringLiteral("1"), QStringLiteral("6")};
    // The ten field names follow the first twelve lines, each marked with '>'; the third is 誕生日.
    for (int k = 1; k <= 10; ++k)
        lines << (k == 3 ? QStringLiteral(">誕生日") : QStringLiteral(">項目") + QString::number(k));
    lines << QStringLiteral("1") << QStringLiteral("1") << QString() << QStringLiteral("5") << QStringLiteral("20")
          << QStringLiteral("様|先生|御中") << QStringLiteral("ＭＳ ゴシック");
    // The file is padded with empty lines to 42, the full length that is written back at close.
    while (lines.size() < 42)
        lines << QString();
    dir.writeLines(QStringLiteral("exchange/tiv13.ini"), lines);

    create();
    QList<int> kinds;
    QList<std::optional<int>> restored;
    // Both receivers are connected before open(), so the load-time sort kind and the restore
    // request are captured.
    QObject::connect(window.get(), &MainWindow::sortKindLoaded, [&](int kind) { kinds << kind; });
    QObject::connect(window.get(), &MainWindow::sortedViewRestoreRequested,
                     [&](std::optional<int> item) { restored << item; });
    QList<QStringList> announced;
    QObject::connect(window.get(), &MainWindow::fieldItemNamesChanged, [&](const QStringList &n) { announced << n; });
    open();

    using T = print::SettingsControls::Text;
    print::ui::SettingsPanel *panel = window->settingsPanel();
    // The "pt" suffix on the first line is dropped when the size is loaded. The file written at
    // close differs from the input only in that line.
    EXPECT_EQ(panel->text(T::BaseFontSize), QStringLiteral("10.5"));
    EXPECT_EQ(panel->text(T::VerticalAdjust), QStringLiteral("-1.5"));
    EXPECT_EQ(panel->sheetPicture()->columns(), 3);
    EXPECT_EQ(panel->sheetPicture()->rows(), 7);
    EXPECT_EQ(child<QComboBox>(QStringLiteral("ComboD"))->currentIndex(), 4);
    // The stored name in the file sets both ComboD item 3 and the Label1_15 text.
    EXPECT_EQ(child<QComboBox>(QStringLiteral("ComboD"))->itemText(3), QStringLiteral("誕生日"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("Label1_15"))->text(), QStringLiteral("誕生日"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("Label1_22"))->text(), QStringLiteral("項目10"));
    ASSERT_EQ(announced.size(), 2);
    EXPECT_EQ(announced.last().value(2), QStringLiteral("誕生日"));
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("CheckAutoSave"))->isChecked());
    EXPECT_FALSE(book.autoSave());
    // The stored value ticked the box: the auto-save notice showed once, during start-up.
    EXPECT_EQ(messagesWith(QStringLiteral("自動保存機能：OFF")), 1);
    for (int k = 0; k < 2; ++k) {
        QComboBox *box = window->honorificBox(k);
        // Both honorific boxes take their three items from "様|先生|御中" split on '|', with the first
        // one chosen.
        EXPECT_EQ(box->count(), 3);
        EXPECT_EQ(box->itemText(1), QStringLiteral("先生"));
        EXPECT_EQ(box->currentText(), QStringLiteral("様"));
    }
    // A font chosen on the panel becomes the label printing font.
    auto *fonts = child<QComboBox>(QStringLiteral("ComboFont"));
    ASSERT_GT(fonts->count(), 1);
    // Another font than the current one is chosen, index 1 if 0 is current and 0 otherwise; this
    // needs at least two fonts.
    const QString other = fonts->itemText(fonts->currentIndex() == 0 ? 1 : 0);
    panel->chooseFont(other);
    EXPECT_EQ(window->labelFontName(), other);
    // The loaded font is chosen again so that the font line written at close matches the input.
    panel->chooseFont(QStringLiteral("ＭＳ ゴシック"));
    // The sort kind is announced once with the value 1, and restoring the sorted view is asked
    // once, for item 6.
    EXPECT_EQ(kinds, QList<int>{1});
    ASSERT_EQ(restored.size(), 1);
    EXPECT_EQ(restored[0], std::optional<int>(6));

    // At close the same values go back, line 9 included; the sort line follows the sort.
    struct SortAtClose : ui::SortSettingsSource
    {
        std::optional<int> sortItemForSettings() const override { return std::optional<int>(6); }
        int sortKindForSettings() const override { return 1; }
    } sortAtClose;
    window->setSortSettingsSource(&sortAtClose);
    window->close();
    QStringList expected = lines;
    expected[0] = QStringLiteral("10.5");
    EXPECT_EQ(settingsLines(), expected);
}

TEST_F(ToolbarTest, TheSortStaysOffWhenStartedWithArgumentsAndDefaultsStandWithoutAFile)
{
    dir.writeLines(QStringLiteral("exchange/tiv13.ini"),
                   {QStringLiteral("9"), QStringLiteral("87.6"), QStringLiteral("2"), QStringLiteral("20.3"),
                    QStringLiteral("42.3"), QStringLiteral("6"), QStringLiteral("20.3"), QString(), QString(),
                    QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("3")});
    create();
    int restored = 0;
    QObject::connect(window.get(), &MainWindow::sortedViewRestoreRequested, [&](std::optional<int>) { ++restored; });
    // Started with an argument, the window does not ask to restore the sorted view and shows no
    // messages.
    open({QStringLiteral("vapp5")});
    EXPECT_EQ(restored, 0);
    EXPECT_TRUE(prompter.calls().empty());
    window->close();
    // The file ended at line 12: the rest kept its defaults and is written out whole.
    const QStringList written = settingsLines();
    // Only twelve lines were read. The rest keep their defaults, and all 42 lines are written.
    ASSERT_EQ(written.size(), 42);
    EXPECT_EQ(written[11], QString()); // no sorted view now
    EXPECT_EQ(written[12], QStringLiteral(">データ 1"));
    EXPECT_EQ(written[27], QStringLiteral("様|御中|殿|宛"));
}

TEST_F(ToolbarTest, AClosingSaveThatFailsIsToldOnceAndTheCloseGoesOn)
{
    // The exchange folder is a file: tiv13.ini cannot be written there.
    book.setExchangeFolder(dir.path(QStringLiteral("blocked")));
    // The exchange folder path is made into a plain file, so tiv13.ini cannot be created under it.
    dir.writeBytes(QStringLiteral("blocked"), "x");
    open();
    window->close();
    // The failed write does not stop the close: the window is hidden and exactly one warning names
    // the file.
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter.last().title, QStringLiteral("Marbello[Wendaloomアプリ]"));
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("tiv13.ini"))) << prompter.last().text.toStdString();
    // The group names were written all the same.
    EXPECT_TRUE(QFile::exists(store::DataFolderPath(book.dataRoot()) + QStringLiteral("/tivex.ini")));
}
