// The postal code button without the family's postal code search program: the left button fills
// the editor from the built-in table, the right button opens the search panel. Driven through the
// real window.
#include "addressbook/addressbook.h"
#include "addressbook/ui/mainwindow.h"
#include "addressbook/ui/postalsearchpanel.h"
#include "addressbook/ui/postalwiring.h"
#include "platform/testing/recordingdesktop.h"
#include "platform/testing/scriptedprompter.h"
#include "tests/support/tempdir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace addressbook;
using addressbook::ui::MainWindow;
using addressbook::ui::PostalWiring;
using platform::Prompter;

namespace {

// Sends each character as its own key click, with no key code and the character as its text, so
// the widget takes it as typed input rather than as a set value, and full-width characters go
// through the same path as plain ones.
void typeText(QWidget *w, const QString &text)
{
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Each test gets its own temporary folders, a prompter that answers from a script and records
// every question, and a desktop that records what it is asked to start; the window is built, wired
// to the postal logic and brought to the front before the test body runs.
class PostalButtonTest : public ::testing::Test
{
protected:
    // The book takes the prompter and desktop by their constructor arguments; members start in
    // declaration order (dir, prompter, desktop, book), so both exist before the book is built.
    PostalButtonTest() : book(prompter, desktop)
    {
        book.setDataRoot(dir.path(QStringLiteral("data")));
        book.setExchangeFolder(dir.path(QStringLiteral("exchange")));
        QDir().mkpath(book.exchangeFolder());
        // The program folder is created empty, so the search program is absent unless a test
        // writes it there.
        QDir().mkpath(programFolder());
        window = std::make_unique<MainWindow>(book);
        // The wiring is made on the window before startUp, so its handling is in place from the
        // first event.
        wiring = std::make_unique<PostalWiring>(*window, programFolder());
        EXPECT_TRUE(window->startUp({}));
        window->show();
        // The focus and caret checks further on need an exposed and active window; without both,
        // hasFocus stays false.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Tears down in reverse order of creation: the wiring, built on the window, goes before the
    // window it was given.
    ~PostalButtonTest() override
    {
        wiring.reset();
        window.reset();
    }
    QString programFolder() const { return dir.path(QStringLiteral("program")); }
    // Finds a widget by object name anywhere under the window; a missing one records a non-fatal
    // failure naming it and returns null.
    template <class T = QWidget> T *child(const QString &name) const
    {
        T *w = window->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QLineEdit *field(int f) const { return qobject_cast<QLineEdit *>(window->fieldWidget(f)); }
    // Focus and select-all first, so the typed text replaces whatever the field held instead of
    // being appended to it.
    void typeInto(int f, const QString &text)
    {
        QLineEdit *edit = field(f);
        edit->setFocus();
        edit->selectAll();
        typeText(edit, text);
    }
    // Press and release are sent separately at the button's centre, and processEvents then runs
    // whatever the release queued before the test checks the fields.
    void releasePostalButton(Qt::MouseButton which)
    {
        QWidget *b = child(QStringLiteral("CommandVApp_28"));
        QTest::mousePress(b, which, {}, b->rect().center());
        QTest::mouseRelease(b, which, {}, b->rect().center());
        QApplication::processEvents();
    }
    // Checks the state every lookup must leave: the focus in Address1, nothing selected and the
    // caret after the last character.
    void expectCaretAtEndOfAddress1()
    {
        QLineEdit *a = field(store::Address1);
        // The window gets its activation back from a closed menu through the event loop, which
        // under load may not have turned yet; the field has the focus once it has.
        EXPECT_TRUE(QTest::qWaitFor([a] { return a->hasFocus(); }, 2000));
        EXPECT_FALSE(a->hasSelectedText());
        EXPECT_EQ(a->cursorPosition(), a->text().size());
    }

    testsupport::TempDir dir;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    AddressBook book;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<PostalWiring> wiring;
};

} // namespace

TEST_F(PostalButtonTest, LeftButtonFillsTheAddressOfTheCodeAndLeavesTheCaretAtItsEnd)
{
    // Three spellings of a code: with the postal mark, in full-width digits and dash, and without
    // a dash; each must come out as eight characters with the dash at index 3.
    const struct
    {
        const char16_t *typed;
        const char16_t *address;
    } rows[] = {
        {u"〒100-0001", u"東京都千代田区千代田"},
        {u"１００－０００５", u"東京都千代田区丸の内"},
        {u"1000013", u"東京都千代田区霞が関"},
    };
    for (const auto &row : rows) {
        // Address1 is emptied first so the fill never meets the replace question, which only an
        // existing address can raise.
        book.setField(store::Address1, QString());
        typeInto(store::PostalCode, QString::fromUtf16(row.typed));
        releasePostalButton(Qt::LeftButton);
        EXPECT_EQ(field(store::Address1)->text(), QString::fromUtf16(row.address));
        // Both the widget and the book are checked, since the fill must reach the stored field and
        // not only the editor.
        EXPECT_EQ(book.field(store::Address1), QString::fromUtf16(row.address));
        EXPECT_EQ(field(store::PostalCode)->text().size(), 8); // "100-0001"
        EXPECT_EQ(field(store::PostalCode)->text().at(3), QLatin1Char('-'));
        expectCaretAtEndOfAddress1();
    }
    // Across all three rows not one question or message was shown.
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(PostalButtonTest, AnAddressWithTheBlockNumberTypedAfterItIsReplacedOnlyAfterAsking)
{
    typeInto(store::PostalCode, QStringLiteral("100-0001"));
    // The typed address starts with the address the code gives, followed by a block number, so the
    // replace question is raised.
    typeInto(store::Address1, QStringLiteral("東京都千代田区千代田1-1"));

    prompter.answer(Prompter::Answer::No);
    releasePostalButton(Qt::LeftButton);
    // The scripted No answers exactly one question, and the address stays as typed.
    ASSERT_EQ(prompter.calls().size(), 1u);
    const auto &q = prompter.last();
    EXPECT_EQ(q.title, QStringLiteral("住所自動入力"));
    EXPECT_EQ(q.icon, Prompter::Icon::None);
    EXPECT_EQ(q.buttons, Prompter::Buttons::YesNoDefaultNo);
    // The question quotes the old address and the new one, with CRLF line breaks between its
    // parts.
    EXPECT_EQ(q.text, QStringLiteral("すでに住所が入力されています\r\n\r\n東京都千代田区千代田1-1\r\n を\r\n"
                                     "東京都千代田区千代田\r\n に置き換えますか？"));
    EXPECT_EQ(book.field(store::Address1), QStringLiteral("東京都千代田区千代田1-1"));
    expectCaretAtEndOfAddress1();

    // A second release asks again; Yes replaces the whole field, dropping the block number.
    prompter.answer(Prompter::Answer::Yes);
    releasePostalButton(Qt::LeftButton);
    EXPECT_EQ(prompter.calls().size(), 2u);
    EXPECT_EQ(book.field(store::Address1), QStringLiteral("東京都千代田区千代田"));

    // An address that does not hold the new one is replaced without a question.
    typeInto(store::Address1, QStringLiteral("大阪府大阪市"));
    // The count stays at two: no question was asked for this replacement.
    releasePostalButton(Qt::LeftButton);
    EXPECT_EQ(prompter.calls().size(), 2u);
    EXPECT_EQ(book.field(store::Address1), QStringLiteral("東京都千代田区千代田"));
}

TEST_F(PostalButtonTest, NotFoundTellsSoAndChangesNothing)
{
    // A well-formed code missing from the table, a code one digit short and non-digit text each
    // give the same single warning and change neither field.
    for (const QString &code : {QStringLiteral("999-9999"), QStringLiteral("100-000"), QStringLiteral("abc")}) {
        // Cleared per code so the size check counts only this code's messages.
        prompter.clear();
        typeInto(store::PostalCode, code);
        typeInto(store::Address1, QStringLiteral("どこか"));
        releasePostalButton(Qt::LeftButton);
        ASSERT_EQ(prompter.calls().size(), 1u) << code.toStdString();
        EXPECT_EQ(prompter.last().text, QStringLiteral("該当する住所が見つかりません"));
        EXPECT_EQ(prompter.last().title, book.caption());
        EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
        EXPECT_EQ(book.field(store::PostalCode), code);
        EXPECT_EQ(book.field(store::Address1), QStringLiteral("どこか"));
    }
    // The reverse lookup that finds nothing.
    prompter.clear();
    // With the code empty the button looks the code up from the address, here text that matches no
    // town, and reports the same not-found message.
    book.setField(store::PostalCode, QString());
    releasePostalButton(Qt::LeftButton);
    EXPECT_EQ(prompter.messageTexts(), std::vector<QString>{QStringLiteral("該当する住所が見つかりません")});
    EXPECT_EQ(book.field(store::PostalCode), QString());
}

TEST_F(PostalButtonTest, WithoutACodeTheAddressGivesTheCode)
{
    // The code is found from the leading part of the address; the block number after it stays in
    // Address1 untouched.
    typeInto(store::Address1, QStringLiteral("東京都千代田区丸の内2-4-1"));
    releasePostalButton(Qt::LeftButton);
    EXPECT_EQ(book.field(store::PostalCode), QStringLiteral("100-0005"));
    EXPECT_EQ(field(store::PostalCode)->text(), QStringLiteral("100-0005"));
    EXPECT_EQ(book.field(store::Address1), QStringLiteral("東京都千代田区丸の内2-4-1"));
    expectCaretAtEndOfAddress1();
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(PostalButtonTest, SeveralTownsOfOneCodeArePickedFromAShortList)
{
    QStringList offered;
    // Answers the menu once it is up (the mouse events may run the event loop before it shows).
    auto pickLater = [this, &offered](int row) {
        auto *poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, &offered, row] {
            auto *menu = window->findChild<QMenu *>(QStringLiteral("PostalChoiceMenu"));
            if (!menu || !menu->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            EXPECT_EQ(menu->objectName(), QStringLiteral("PostalChoiceMenu"));
            offered.clear();
            for (QAction *a : menu->actions())
                offered << a->text();
            if (row < 0) {
                QTest::keyClick(menu, Qt::Key_Escape);
            } else {
                menu->setActiveAction(menu->actions().at(row));
                QTest::keyClick(menu, Qt::Key_Return);
            }
        });
        poll->start(10);
    };
    typeInto(store::PostalCode, QStringLiteral("260-0822"));
    pickLater(-1);
    releasePostalButton(Qt::LeftButton);
    // Each choice is the dashed code, a full-width space, then the town's address; the two towns
    // share one code.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("260-0822　千葉県千葉市中央区蘇我"),
                                    QStringLiteral("260-0822　千葉県千葉市中央区蘇我町")}));
    EXPECT_EQ(book.field(store::Address1), QString()); // closed without a pick: nothing changes
    EXPECT_EQ(book.field(store::PostalCode), QStringLiteral("260-0822"));

    // Row 1 picks the second town; the same code is typed, so no new typing is needed.
    pickLater(1);
    releasePostalButton(Qt::LeftButton);
    EXPECT_EQ(book.field(store::Address1), QStringLiteral("千葉県千葉市中央区蘇我町"));
    expectCaretAtEndOfAddress1();
}

TEST_F(PostalButtonTest, WithTheSearchProgramPresentTheButtonIsLeftToTheHandOff)
{
    // An executable shell script named sinop in the program folder is what the wiring counts as
    // the search program being present.
    QFile sinop(programFolder() + QStringLiteral("/sinop"));
    ASSERT_TRUE(sinop.open(QIODevice::WriteOnly));
    sinop.write("#!/bin/sh\n");
    sinop.close();
    sinop.setPermissions(sinop.permissions() | QFile::ExeOwner | QFile::ExeUser);
    ASSERT_TRUE(wiring->siblingPresent());

    typeInto(store::PostalCode, QStringLiteral("100-0001"));
    // Neither button touches the fields, opens the panel or asks anything once the program is
    // present.
    releasePostalButton(Qt::LeftButton);
    releasePostalButton(Qt::RightButton);
    EXPECT_EQ(book.field(store::Address1), QString());
    EXPECT_EQ(book.field(store::PostalCode), QStringLiteral("100-0001"));
    EXPECT_FALSE(wiring->searchPanel()->isVisible());
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(PostalButtonTest, RightButtonOpensTheSearchPanelThatListsAsTheUserTypesAndFillsBothFields)
{
    typeInto(store::Address1, QStringLiteral("東京都千代田区丸の内2-4-1"));
    // The right button opens the search panel seeded from the typed address, with the focus in its
    // search box.
    releasePostalButton(Qt::RightButton);
    auto *panel = child(QStringLiteral("PictureGSubMenu_7"));
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(child<QLabel>(QStringLiteral("LabelVVer_10"))->text(), QStringLiteral("　郵便番号検索"));
    auto *text = child<QLineEdit>(QStringLiteral("TextPostalSearch"));
    auto *list = child<QListWidget>(QStringLiteral("ListPostalSearch"));
    EXPECT_TRUE(text->hasFocus());
    // It starts from the address typed; the block number matches nothing.
    EXPECT_EQ(text->text(), QStringLiteral("東京都千代田区丸の内2-4-1"));
    // The count label reads zero with its suffix, matching the empty list.
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(child<QLabel>(QStringLiteral("LabelPostalSearch"))->text(), QStringLiteral("0件"));

    text->selectAll();
    typeText(text, QStringLiteral("丸の"));
    const int broad = list->count();
    // Adding a second term after a full-width space narrows the list, so the broad count must
    // exceed the new one.
    typeText(text, QStringLiteral("内　千代田"));
    EXPECT_GT(broad, list->count());
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("100-0005　東京都千代田区丸の内")));
    EXPECT_EQ(child<QLabel>(QStringLiteral("LabelPostalSearch"))->text(), QStringLiteral("%1件").arg(list->count()));

    // Down moves through the list from the box; Enter picks.
    const int row = int(shown.indexOf(QStringLiteral("100-0005　東京都千代田区丸の内")));
    // Down keys sent to the search box move the list's current row, one row per press from the
    // top.
    for (int i = 0; i < row; ++i)
        QTest::keyClick(text, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), row);
    // The typed address with its block number holds the picked one, so the replace question comes
    // up and Yes answers it.
    prompter.answer(Prompter::Answer::Yes); // the typed address holds the picked one
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(book.field(store::PostalCode), QStringLiteral("100-0005"));
    EXPECT_EQ(book.field(store::Address1), QStringLiteral("東京都千代田区丸の内"));
    EXPECT_EQ(prompter.calls().size(), 1u);
    EXPECT_FALSE(panel->isVisible());
    // Lets the panel's closing finish before the focus and caret checks.
    QApplication::processEvents();
    expectCaretAtEndOfAddress1();

    // A code typed in the editor starts the next search; a double click picks.
    typeInto(store::Address1, QString());
    // The postal mark and the dash are dropped when the code seeds the search box, leaving only
    // the digits.
    typeInto(store::PostalCode, QStringLiteral("〒260-08"));
    releasePostalButton(Qt::RightButton);
    EXPECT_EQ(text->text(), QStringLiteral("26008"));
    ASSERT_GT(list->count(), 2);
    for (int i = 0; i < list->count(); ++i)
        EXPECT_TRUE(list->item(i)->text().startsWith(QStringLiteral("260-08")));
    QListWidgetItem *item = list->item(1);
    const QRect r = list->visualItemRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    // The picked entry's first eight characters are the code; the address is the tail after the
    // full-width space.
    EXPECT_EQ(book.field(store::PostalCode), list->item(1)->text().left(8));
    EXPECT_TRUE(list->item(1)->text().endsWith(book.field(store::Address1)));
    EXPECT_FALSE(panel->isVisible());

    // The close button, like every side panel's.
    releasePostalButton(Qt::RightButton);
    ASSERT_TRUE(panel->isVisible());
    // The panel's own close button hides it.
    auto *close = child(QStringLiteral("CommandOp_37"));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
}
