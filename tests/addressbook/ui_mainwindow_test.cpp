/*
 * GUI tests that drive the real MainWindow over an AddressBook whose prompter and desktop are test
 * doubles. Entries are filed on disk as marked record files in group 0 of a temp data root before
 * the window starts. Mouse, key and wheel events are sent to named child widgets, and the tests
 * check widget state, the record files, the prompts asked and each entryOpened signal. The
 * scenarios cover the startup layout, live editing, saving through the buttons, memo copying, list
 * mouse actions, editor scrolling and closing.
 */
#include "addressbook/addressbook.h"
#include "addressbook/ui/entrylist.h"
#include "addressbook/ui/fieldedit.h"
#include "addressbook/ui/mainwindow.h"
#include "platform/testing/recordingdesktop.h"
#include "platform/testing/scriptedprompter.h"
#include "store/datafolder.h"
#include "store/recordnames.h"
#include "tests/support/tempdir.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace addressbook;
using addressbook::ui::MainWindow;
using platform::Prompter;

namespace {

// Line break used in the expected prompt and clipboard texts.
const QString kCrLf = QStringLiteral("\r\n");
// Builds the entry text of a marked entry, the same text storeEntry uses as the file name. The
// list counts these as ■ entries, as the 2件(■2件 □0件) check shows.
QString on(const QString &name)
{
    return QString(store::kChecked) + store::kNameGap + name;
}

// Japanese text cannot go through keyClicks: one key event per character.
void typeText(QWidget *w, const QString &text)
{
    // Each character goes as a Key_unknown event carrying the text, so the widget inserts it
    // through its normal key handling.
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Like the mail fixture, but every entryOpened signal is logged in history as entry@group, for
// example on("山田") followed by "@0". Tests use that log to tell whether an action opened an entry.
class WindowTest : public ::testing::Test
{
protected:
    WindowTest() : book(prompter, desktop)
    {
        book.setDataRoot(dir.root());
        QObject::connect(&book, &AddressBook::entryOpened, [this](const QString &entry, int group) {
            history << entry + QLatin1Char('@') + QString::number(group);
        });
    }
    // The window is also activated and awaited, because the focus checks below only hold in an
    // active window.
    void open()
    {
        window = std::make_unique<MainWindow>(book);
        ASSERT_TRUE(window->startUp({}));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Always resolves inside group 0's folder.
    QString entryPath(const QString &entry) const
    {
        return store::GroupFolderPath(dir.root(), 0) + QLatin1Char('/') + entry;
    }
    // The layout is ensured here too, because these tests may store an entry before the window has
    // started.
    void storeEntry(const QString &name, const QString &address)
    {
        store::EnsureDataLayout(dir.root());
        store::AddressRecord r;
        r[store::Name1] = name;
        r[store::Address1] = address;
        ASSERT_TRUE(store::WriteRecordFile(entryPath(on(name)), r).ok());
    }
    // A missing widget fails the test with its object name but still returns null. Bare calls are
    // used purely as existence checks.
    template <class T = QWidget> T *child(const QString &name) const
    {
        T *w = window->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Clicks at the row's centre in the viewport, since item views take mouse input on the
    // viewport and not on the view itself.
    void clickRow(const QString &list, int row)
    {
        auto *view = child<ui::EntryListView>(list);
        const QRect r = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The mouse button is selectable because some buttons react to any button, not just the left
    // one.
    void release(const QString &button, Qt::MouseButton which = Qt::LeftButton)
    {
        QWidget *b = child(button);
        QTest::mousePress(b, which, {}, b->rect().center());
        QTest::mouseRelease(b, which, {}, b->rect().center());
    }

    testsupport::TempDir dir;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    AddressBook book;
    QStringList history;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(WindowTest, StartUpShowsTheWindowAsDesigned)
{
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Marbello[Wendaloomアプリ]"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("LabelVVer_0"))->text(), QStringLiteral("Ver. 23.00     "));
    // Sixty groups are offered and group 0 is selected at start.
    EXPECT_EQ(child<QComboBox>(QStringLiteral("ComboG"))->count(), 60);
    EXPECT_EQ(child<QComboBox>(QStringLiteral("ComboG"))->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>(QStringLiteral("ComboG"))->toolTip(), QStringLiteral("グループの選択"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("LabelInfo"))->text(), QStringLiteral("0件(■0件 □0件)"));
    EXPECT_EQ(child<QComboBox>(QStringLiteral("ComboKEISYOU_1"))->currentText(), QStringLiteral("様"));
    EXPECT_EQ(child<QComboBox>(QStringLiteral("ComboKEISYOU_0"))->count(), 4);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("Text1_20"))->maxLength(), 1);
    EXPECT_EQ(child<QLabel>(QStringLiteral("Label1_22"))->text(), QStringLiteral("データ10"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("Label1_13"))->toolTip(),
              QStringLiteral("ダブルクリックすると、この項目名称を変更できます"));
    EXPECT_FALSE(child(QStringLiteral("ListNarabi"))->isVisible());
    // Every record field has its editor widget named Text1_ plus the field index.
    for (int i = 0; i < store::RecordFieldCount; ++i)
        child(QStringLiteral("Text1_") + QString::number(i));
    for (const char *name : {"Label2",       "TextKensaku",       "CheckAllGro",  "CommandOp_15", "ComboRireki",
                             "CommandOp_23", "PictureGSubMenu_0", "LabelNarabi",  "PictureUser",  "Picture1",
                             "Picture2",     "VScroll1",          "CommandOp_8",  "CommandOp_9",  "CommandOp_10",
                             "CommandOp_20", "CommandOp_21",      "CommandOp_22", "CommandOp_25", "CommandOp_26",
                             "ComboFont"})
        child(QString::fromLatin1(name));
    // Design places at this screen's scale.
    EXPECT_EQ(child(QStringLiteral("ComboG"))->geometry(),
              QRect(window->twips(1080), window->twips(1560), window->twips(2145), window->twips(300)));
    EXPECT_EQ(child(QStringLiteral("PictureUser"))->geometry(),
              QRect(window->twips(9360), window->twips(1560), window->twips(1455), window->twips(1455)));
    EXPECT_EQ(child(QStringLiteral("CommandOp_10"))->geometry(),
              QRect(window->twips(7200), window->twips(240), window->twips(720), window->twips(720)));
    EXPECT_EQ(child(QStringLiteral("CommandOp_10"))->toolTip(), QStringLiteral("保存"));
    // The label font list offers the fonts that cover Japanese and the design font, which is
    // selected until the settings say otherwise.
    auto *fonts = child<QComboBox>(QStringLiteral("ComboFont"));
    // Every font family the system reports as covering Japanese must appear in the list.
    for (const QString &family : QFontDatabase::families(QFontDatabase::Japanese))
        EXPECT_GE(fonts->findText(family), 0) << family.toStdString();
    EXPECT_EQ(fonts->currentText(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(window->labelFontName(), QStringLiteral("ＭＳ ゴシック"));
}

TEST_F(WindowTest, ClickAnEntryAndTypeIntoAddress1RewritesTheFile)
{
    storeEntry(QStringLiteral("佐藤"), QStringLiteral("札幌市"));
    storeEntry(QStringLiteral("山田"), QStringLiteral("東京都"));
    open();
    EXPECT_EQ(child<QLabel>(QStringLiteral("LabelInfo"))->text(), QStringLiteral("2件(■2件 □0件)"));
    clickRow(QStringLiteral("FileG"), 1);
    auto *name1 = child<QLineEdit>(QStringLiteral("Text1_4"));
    ASSERT_EQ(name1->text(), QStringLiteral("山田"));
    // One click opens the entry once, so history holds a single item.
    EXPECT_EQ(history, QStringList{on(QStringLiteral("山田")) + QStringLiteral("@0")});
    // Clicking the selected entry again opens it again.
    clickRow(QStringLiteral("FileG"), 1);
    EXPECT_EQ(history.size(), 2);

    auto *address1 = child<QLineEdit>(QStringLiteral("Text1_1"));
    QTest::mouseClick(address1, Qt::LeftButton);
    QApplication::processEvents(); // the focused field selects all its text
    // The focused field shows a frame, and the frame goes away once focus leaves (checked below).
    EXPECT_TRUE(address1->hasFrame());
    EXPECT_EQ(address1->selectedText(), QStringLiteral("東京都"));
    typeText(address1, QStringLiteral("大阪府"));
    EXPECT_EQ(address1->text(), QStringLiteral("大阪府"));
    // Typing rewrites the record file at once, with no save button and no prompt.
    EXPECT_EQ(store::ReadRecordFile(entryPath(on(QStringLiteral("山田"))))[store::Address1], QStringLiteral("大阪府"));
    EXPECT_TRUE(prompter.calls().empty());

    // Enter walks on to the next field; the field left behind goes flat.
    QTest::keyClick(address1, Qt::Key_Return);
    EXPECT_TRUE(child(QStringLiteral("Text1_2"))->hasFocus());
    EXPECT_FALSE(address1->hasFrame());
    child(QStringLiteral("Text1_9"))->setFocus();
    QTest::keyClick(child(QStringLiteral("Text1_9")), Qt::Key_Return);
    // Enter from Text1_9 skips the fields in between and lands on the first memo.
    EXPECT_TRUE(child(QStringLiteral("Text1_21"))->hasFocus());
    QTest::keyClick(child<QPlainTextEdit>(QStringLiteral("Text1_21"))->viewport(), Qt::Key_Return);
    // Enter inside a memo inserts a line break, so focus stays.
    EXPECT_TRUE(child(QStringLiteral("Text1_21"))->hasFocus());
    child(QStringLiteral("Text1_4"))->setFocus();
    QTest::keyClick(child(QStringLiteral("Text1_4")), Qt::Key_Return);
    // Enter from Name1 goes to the editable honorific combo. Focus may rest on the combo or on its
    // line edit, so either counts.
    EXPECT_TRUE(child<QComboBox>(QStringLiteral("ComboKEISYOU_0"))->hasFocus() ||
                child<QComboBox>(QStringLiteral("ComboKEISYOU_0"))->lineEdit()->hasFocus());
    QTest::keyClick(child<QComboBox>(QStringLiteral("ComboKEISYOU_0"))->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(child(QStringLiteral("Text1_5"))->hasFocus());
}

TEST_F(WindowTest, SaveANewEntryThroughTheButtons)
{
    storeEntry(QStringLiteral("山田"), QStringLiteral("東京都"));
    open();
    // Clearing empties the editor and puts focus on Name1 for a new entry.
    release(QStringLiteral("CommandOp_8")); // クリア
    auto *name1 = child<QLineEdit>(QStringLiteral("Text1_4"));
    EXPECT_TRUE(name1->hasFocus());
    typeText(name1, QStringLiteral("山田"));
    auto *phone = child<QLineEdit>(QStringLiteral("Text1_6"));
    phone->setFocus();
    typeText(phone, QStringLiteral("06-1111-2222"));
    // The cleared editor is tied to no record file until it is saved.
    EXPECT_TRUE(book.currentRecordPath().isEmpty());

    // Two answers are queued, but three calls are recorded. The third is the notice that names the
    // entry being registered.
    prompter.answer(Prompter::Answer::Yes);                   // overwrite 山田
    prompter.answer(Prompter::Answer::Yes);                   // merge
    release(QStringLiteral("CommandOp_10"), Qt::RightButton); // any mouse button saves
    ASSERT_EQ(prompter.calls().size(), 3u);
    EXPECT_TRUE(prompter.calls()[0].text.startsWith(QStringLiteral("山田") + kCrLf +
                                                    QStringLiteral("は既に登録されています。上書き保存しますか？")));
    EXPECT_EQ(prompter.calls()[2].text, on(QStringLiteral("山田")) + QStringLiteral("として登録します"));
    const store::AddressRecord saved = store::ReadRecordFile(entryPath(on(QStringLiteral("山田"))));
    EXPECT_EQ(saved[store::Phone1], QStringLiteral("06-1111-2222"));
    // The merge keeps the stored Address1 because the new editor left it empty, while Phone1 comes
    // from the editor. The merged record is then shown in the editor.
    EXPECT_EQ(saved[store::Address1], QStringLiteral("東京都"));
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("Text1_1"))->text(), QStringLiteral("東京都"));
    EXPECT_TRUE(child(QStringLiteral("FileG"))->hasFocus());
    auto *list = child<ui::EntryListView>(QStringLiteral("FileG"));
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_TRUE(history.isEmpty()); // opened under the hourglass, and the list's focus opens nothing
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Copy and delete from the title band.
    release(QStringLiteral("CommandOp_9"));
    // The copied text begins with an empty line followed by Address1.
    EXPECT_TRUE(desktop.clipboard.startsWith(kCrLf + QStringLiteral("東京都") + kCrLf));
    prompter.answer(Prompter::Answer::Yes);
    // Deleting after Yes removes the row and resets the count label.
    release(QStringLiteral("CommandOp_20"));
    EXPECT_EQ(prompter.last().text, on(QStringLiteral("山田")) + QStringLiteral(" を削除しますか？"));
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_EQ(child<QLabel>(QStringLiteral("LabelInfo"))->text(), QStringLiteral("0件(■0件 □0件)"));
}

TEST_F(WindowTest, MemoButtonsGroupSwitchAndListMouse)
{
    storeEntry(QStringLiteral("山田"), QStringLiteral("東京都"));
    open();
    clickRow(QStringLiteral("FileG"), 0);
    auto *memo1 = child<QPlainTextEdit>(QStringLiteral("Text1_21"));
    memo1->setFocus();
    typeText(memo1, QStringLiteral("メモ"));
    QTest::keyClick(memo1->viewport(), Qt::Key_Return);
    typeText(memo1, QStringLiteral("二行"));
    // CommandOp_26 copies memo 1 into memo 2. The editor shows \n line breaks, while the file
    // stores CRLF.
    release(QStringLiteral("CommandOp_26"));
    EXPECT_EQ(child<QPlainTextEdit>(QStringLiteral("Text1_22"))->toPlainText(), QStringLiteral("メモ\n二行"));
    EXPECT_EQ(store::ReadRecordFile(entryPath(on(QStringLiteral("山田"))))[store::Memo2],
              QStringLiteral("メモ\r\n二行"));
    release(QStringLiteral("CommandOp_25"));
    // A second press of CommandOp_25 leaves memo 2 as the old text, a blank line, then memo 1
    // again.
    EXPECT_EQ(book.field(store::Memo2), QStringLiteral("メモ\r\n二行\r\n\r\nメモ\r\n二行"));

    // Double click asks for the mark toggle; the right button opens the group menu.
    int toggled = -1;
    QObject::connect(&book, &AddressBook::markToggleRequested, [&](int row) { toggled = row; });
    auto *view = child<ui::EntryListView>(QStringLiteral("FileG"));
    const QPoint p = view->visualRect(view->model()->index(0, 0)).center();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(toggled, 0);
    // A right press over a row opens the group menu. It is hidden so later events are not
    // swallowed by the popup.
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, p);
    EXPECT_TRUE(window->groupMenu()->isVisible());
    window->groupMenu()->hide();

    // A group switch from the combo box.
    auto *combo = child<QComboBox>(QStringLiteral("ComboG"));
    combo->setCurrentIndex(3);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to act as a
    // user choice. The list then shows the empty group 3 while the editor keeps 山田.
    Q_EMIT combo->activated(3);
    EXPECT_EQ(book.currentGroup(), 3);
    EXPECT_EQ(view->model()->rowCount(), 0);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("Text1_4"))->text(), QStringLiteral("山田"));
}

TEST_F(WindowTest, WheelAndFocusScrollTheEditorBody)
{
    open();
    auto *bar = child<QScrollBar>(QStringLiteral("VScroll1"));
    ASSERT_TRUE(bar->isVisible());
    ASSERT_GT(bar->maximum(), 0);
    auto *body = child(QStringLiteral("Picture1"));
    const QPoint at(5, 5);
    auto wheel = [&](int delta) {
        QWheelEvent e(at, body->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(body, &e);
    };
    // A wheel-up notch at the top stays at 0. One notch down moves 30, capped at the maximum, and
    // the body's y offset is the bar value times pixels per mm.
    wheel(120);
    EXPECT_EQ(bar->value(), 0);
    wheel(-120);
    EXPECT_EQ(bar->value(), std::min(30, bar->maximum()));
    EXPECT_EQ(body->y(), -int(std::lround(bar->value() * window->pixelsPerMm())));
    // Ten more notches clamp at the maximum.
    for (int i = 0; i < 10; ++i)
        wheel(-120);
    EXPECT_EQ(bar->value(), bar->maximum());

    // A wheel passing over the group list scrolls the body instead of switching the group.
    bar->setValue(0);
    auto *groups = child<QComboBox>(QStringLiteral("ComboG"));
    window->setFocus();
    const int group = book.currentGroup();
    // The combo is not focused, so the wheel over it is forwarded to the body. The current group
    // and combo index stay unchanged.
    QWheelEvent overCombo(QPointF(5, 5), groups->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(groups, &overCombo);
    EXPECT_EQ(book.currentGroup(), group);
    EXPECT_EQ(groups->currentIndex(), group);
    EXPECT_EQ(bar->value(), std::min(30, bar->maximum()));

    // A field below the view scrolls the body to its top (at most the maximum); one in view does not.
    bar->setValue(0);
    child(QStringLiteral("Text1_19"))->setFocus();
    // Text1_19 lies below the view, so the scroll to its top is clamped to the maximum.
    EXPECT_EQ(bar->value(), bar->maximum());
    const int value = bar->value();
    child(QStringLiteral("Text1_18"))->setFocus();
    // Text1_18 is already visible at that position, so nothing moves.
    EXPECT_EQ(bar->value(), value);
    child(QStringLiteral("Text1_0"))->setFocus();
    EXPECT_EQ(bar->value(), 2); // 120 twips, about 2 mm
}

// Closing the window runs the shutdown and writes the settings. The ini file's first line holds
// the selected group index, 4 here, and no prompt is asked because no entry is open.
TEST_F(WindowTest, ClosingSavesTheGroupNamesWithTheSelectedGroup)
{
    storeEntry(QStringLiteral("山田"), QStringLiteral("東京都"));
    open();
    auto *combo = child<QComboBox>(QStringLiteral("ComboG"));
    combo->setCurrentIndex(4);
    Q_EMIT combo->activated(4);
    clickRow(QStringLiteral("FileG"), 0); // group 4 is empty: nothing opens
    EXPECT_TRUE(book.currentRecordPath().isEmpty());
    bool settingsSaved = false;
    // shutDownFinished is emitted during close(), so the flag is already set when close() returns.
    QObject::connect(&book, &AddressBook::shutDownFinished, [&] { settingsSaved = true; });
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(settingsSaved);
    EXPECT_TRUE(dir.readBytes(QStringLiteral("Tiv_Data/tivex.ini")).startsWith("4\r\n"));
    EXPECT_TRUE(prompter.calls().empty());
}
