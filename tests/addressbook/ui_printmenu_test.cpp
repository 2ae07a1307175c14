// The print menu on the real window: its items, and the two the address book prints itself,
// through their questions, the printer dialog and the recording printer.
#include "addressbook/addressbook.h"
#include "addressbook/ui/mainwindow.h"
#include "addressbook/ui/postalsearchpanel.h"
#include "addressbook/ui/postalwiring.h"
#include "addressbook/ui/printwiring.h"
#include "platform/testing/recordingdesktop.h"
#include "platform/testing/scriptedprompter.h"
#include "print/testing/recordingprinter.h"
#include "print/ui/formprt.h"
#include "store/datafolder.h"
#include "store/recordnames.h"
#include "tests/addressbook/printmenufixture.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace printmenutest;

namespace {

TEST_F(PrintMenuTest, EveryItemWithItsHeadingImageLabelAndTip)
{
    open();
    QWidget *frame = window->printMenuFrame();
    QStringList headings;
    // The five headings are the labels numbered 0 to 4, read in that order.
    for (int k = 0; k < 5; ++k)
        headings << frame->findChild<QLabel *>(QStringLiteral("LabelN_") + QString::number(k))->text();
    EXPECT_EQ(headings, (QStringList{QStringLiteral("●宛名書き　印刷"), QStringLiteral("●データ（一覧）　印刷"),
                                     QStringLiteral("●納品書　印刷"), QStringLiteral("●郵便振替用紙　印刷"),
                                     QStringLiteral("●送り状　印刷")}));
    // One item of the menu: its number, which both the image's and the label's object names end
    // with, its label text and its tooltip; an empty tip means no tooltip.
    struct Row
    {
        int i;
        const char16_t *label;
        const char16_t *tip;
    };
    for (const Row &r :
         {Row{17, u"各種はがき・封筒への宛名書き", u"Merovan"}, Row{18, u"宛名ラベル・タックシール", u""},
          Row{5, u"ワープロの文頭へデータ挿入", u"Quilmet"}, Row{19, u"A4紙へデータ　印刷", u""},
          Row{16, u"A4紙へ納品書　印刷", u"Brisova"}, Row{0, u"通常払込み（青・赤）", u"Pardeen"},
          Row{11, u"電信払込み・電信振替（青・赤）", u"Pardeen"}, Row{12, u"ゆうパック送り状【普通連票】", u"Holmira"},
          Row{13, u"ゆうパック送り状【代引連票】", u"Holmira"}, Row{14, u"ゆうパック送り状【着払連票】", u"Holmira"},
          Row{15, u"クロネコ送り状（普通・クール・コレクト）", u"Zentaru"}}) {
        SCOPED_TRACE(r.i);
        QWidget *image = frame->findChild<QWidget *>(QStringLiteral("CommandVApp_") + QString::number(r.i));
        QLabel *label = frame->findChild<QLabel *>(QStringLiteral("LabelVApp_") + QString::number(r.i));
        ASSERT_NE(image, nullptr);
        ASSERT_NE(label, nullptr);
        // Every listed item must be visible, not only exist.
        EXPECT_TRUE(image->isVisible());
        EXPECT_EQ(label->text(), QString::fromUtf16(r.label));
        EXPECT_EQ(image->toolTip(), QString::fromUtf16(r.tip));
    }
}

TEST_F(PrintMenuTest, LabelItemPrintsTheShownEntryOnTheChosenLabel)
{
    open();
    ASSERT_TRUE(book.selectEntryText(QStringLiteral("□井上  二郎")));
    // No prints only the entry in the editor; the scripted input then picks label 4.
    prompter.answer(Prompter::Answer::No);
    prompter.answerInput(QStringLiteral("4"));
    // Scripts a press of the printer dialog's CommandPrt_0 button once the dialog shows, so the
    // print goes ahead.
    whenDialogShows("CommandPrt_0");
    releaseItem(18);
    // Exactly one printer was created, on the Office queue.
    EXPECT_EQ(printers.made, (std::vector<QString>{QStringLiteral("queue:Office")}));
    const QVector<Item> t = printers.job.texts();
    ASSERT_FALSE(t.isEmpty());
    // The first text drawn is the code with the postal mark, at the exact place label 4 puts it.
    EXPECT_EQ(t[0].text, QStringLiteral("〒100-0001"));
    EXPECT_NEAR(t[0].x, 112.9, 1e-9);
    EXPECT_NEAR(t[0].y, 67.6, 1e-9);
    EXPECT_TRUE(printedTexts().contains(QStringLiteral("井上二郎")));
    EXPECT_FALSE(window->printMenuPanel()->isVisible());
    // The exchange file is written with CRLF lines: two zeros, then the entry's code.
    EXPECT_TRUE(dir.readBytes(QStringLiteral("exchange/tiv5.sys")).startsWith("0\r\n0\r\n100-0001\r\n"));
    // The printer chosen in the dialog is saved as the first line of this file.
    EXPECT_TRUE(dir.readBytes(QStringLiteral("exchange/qzprttivr")).startsWith("Office\r\n"));
}

TEST_F(PrintMenuTest, LabelItemWithYesPrintsEveryMarkedEntryAndLeavesTheLastOpen)
{
    open();
    prompter.answer(Prompter::Answer::Yes);
    whenDialogShows("CommandPrt_0");
    releaseItem(18);
    const QStringList texts = printedTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("青木一郎")));
    EXPECT_TRUE(texts.contains(QStringLiteral("上田三郎")));
    // Yes prints every marked entry; the entry not marked is left out.
    EXPECT_FALSE(texts.contains(QStringLiteral("井上二郎")));
    // The editor shows the last marked entry of the list.
    QString lastMarked;
    // The last marked entry in list order is the one the editor must be left on.
    for (const QString &entry : book.fileG())
        if (entry.startsWith(store::kChecked))
            lastMarked = entry;
    EXPECT_EQ(book.selectedEntry(), lastMarked);
    // The editor's name is the entry text without its leading mark and without the double space.
    EXPECT_EQ(book.field(store::Name1), lastMarked.mid(1).remove(QStringLiteral("  ")));
    // The book must not stay busy after a multi-entry print.
    EXPECT_FALSE(book.busy());
}

TEST_F(PrintMenuTest, DataItemPrintsTheListOrTheSheetThroughItsLabel)
{
    open();
    // The label of the item acts as its image does.
    prompter.answer(Prompter::Answer::Yes);
    whenDialogShows("CommandPrt_0");
    QLabel *label = child<QLabel>(QStringLiteral("LabelVApp_19"));
    // A click on the label is enough; no press on the image is needed.
    QTest::mouseClick(label, Qt::LeftButton);
    QStringList texts = printedTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("青木一郎 様")));
    EXPECT_TRUE(texts.contains(QStringLiteral("上田三郎 様")));
    // The list print uses A4 paper, 210 by 297.
    EXPECT_EQ(printers.job.setup.paperMm, QSizeF(210, 297));

    // A fresh recorder, so the second print's texts are not mixed with the first's.
    printers.job = print::testing::RecordingPrinter();
    // Printing hid the menu, so it is shown again before releasing an item.
    window->showPrintMenu();
    ASSERT_TRUE(book.selectEntryText(QStringLiteral("□井上  二郎")));
    // No prints the sheet for the one entry in the editor; its field headings appear among the
    // texts.
    prompter.answer(Prompter::Answer::No);
    whenDialogShows("CommandPrt_0");
    releaseItem(19);
    texts = printedTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("井上二郎 様")));
    EXPECT_TRUE(texts.contains(QStringLiteral("住　　　所")));
}

TEST_F(PrintMenuTest, CancelInTheQuestionKeepsTheMenuAndPrintsNothing)
{
    open();
    prompter.answer(Prompter::Answer::Cancel);
    releaseItem(19);
    // Cancel keeps the menu up, creates no printer and writes no exchange file.
    EXPECT_TRUE(window->printMenuPanel()->isVisible());
    EXPECT_TRUE(printers.made.empty());
    EXPECT_FALSE(QFile::exists(dir.path(QStringLiteral("exchange/tiv5.sys"))));
}

TEST_F(PrintMenuTest, CancelInThePrinterDialogPrintsNothingAndHidesTheMenu)
{
    open();
    prompter.answer(Prompter::Answer::Yes);
    // CommandPrt_1 closes the printer dialog without printing; no job is begun, yet the menu is
    // hidden.
    whenDialogShows("CommandPrt_1");
    releaseItem(18);
    EXPECT_TRUE(printers.made.empty());
    EXPECT_FALSE(printers.job.begun);
    EXPECT_FALSE(window->printMenuPanel()->isVisible());
}

TEST_F(PrintMenuTest, SiblingItemWithoutItsProgramOffersTheInstall)
{
    open();
    // The first No answers the first question; the second answers the install offer that follows.
    prompter.answer(Prompter::Answer::No);
    prompter.answer(Prompter::Answer::No);
    releaseItem(15);
    ASSERT_EQ(prompter.calls().size(), 2u);
    EXPECT_EQ(prompter.calls()[1].text,
              QStringLiteral("ZentaruVer23 をインストールする必要があります。\r\nインストールしますか？"));
    // Declining the install opens nothing, and the menu is still hidden.
    EXPECT_TRUE(desktop.opened.empty());
    EXPECT_FALSE(window->printMenuPanel()->isVisible());
}

// Builds the window with both the print wiring and the postal wiring, sharing one program folder.
class PostalButtonHandOffTest : public PrintMenuTest
{
protected:
    void openWithPostal()
    {
        QDir().mkpath(programs());
        window = std::make_unique<MainWindow>(book);
        wiring = std::make_unique<ui::PrintWiring>(*window, printers);
        wiring->setProgramFolder(programs());
        postal = std::make_unique<ui::PostalWiring>(*window, programs());
        ASSERT_TRUE(window->startUp({}));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The selected entry's code, 100-0001, is what the postal button hands off or looks up.
        ASSERT_TRUE(book.selectEntryText(QStringLiteral("□井上  二郎")));
    }
    // The postal wiring goes first, then the print wiring, then the window both were built on.
    void TearDown() override
    {
        postal.reset();
        wiring.reset();
        window.reset();
    }
    QString programs() const { return dir.path(QStringLiteral("program")); }
    void installSinop()
    {
        QDir().mkpath(programs());
        QFile f(programs() + QStringLiteral("/sinop"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    // Like the postal test's release, but with keyboard modifiers held during press and release.
    void releasePostal(Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *b = child(QStringLiteral("CommandVApp_28"));
        QTest::mousePress(b, button, modifiers, b->rect().center());
        QTest::mouseRelease(b, button, modifiers, b->rect().center());
        QApplication::processEvents();
    }
    void expectReadBack();
    std::unique_ptr<ui::PostalWiring> postal;
};

TEST_F(PostalButtonHandOffTest, WithTheSearchProgramTheButtonStartsItAndOnlyIt)
{
    installSinop();
    openWithPostal();
    const QString sinop = programs() + QStringLiteral("/sinop");
    releasePostal(Qt::LeftButton);
    releasePostal(Qt::RightButton);
    // The left button passes the caption and the code after ">>>", the right button the caption
    // alone.
    EXPECT_EQ(desktop.started, (std::vector<QString>{sinop + QStringLiteral(" Marbello[Wendaloomアプリ]>>>100-0001"),
                                                     sinop + QStringLiteral(" Marbello[Wendaloomアプリ]")}));
    EXPECT_TRUE(prompter.calls().empty());
    EXPECT_EQ(book.field(store::Address1), QString()); // the built-in lookup stayed out
    EXPECT_FALSE(postal->searchPanel()->isVisible());
    // After handing off, the focus is left in the code field, not moved to the address.
    EXPECT_TRUE(window->fieldWidget(store::PostalCode)->hasFocus());
    // The exchange file is still written before the program starts.
    EXPECT_TRUE(dir.readBytes(QStringLiteral("exchange/tiv5.sys")).startsWith("0\r\n0\r\n100-0001\r\n"));
}

// A modifier key held: PostalCode and Address1 from snpC.sys, with or without the program.
void PostalButtonHandOffTest::expectReadBack()
{
    // The answer file holds the code on its first line and the address on its second.
    dir.writeLines(QStringLiteral("exchange/snpC.sys"),
                   {QStringLiteral("530-0001"), QStringLiteral("大阪府大阪市北区梅田")});
    // With Shift held the answer is read back instead of starting anything, whether the program is
    // installed or not.
    releasePostal(Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(book.field(store::PostalCode), QStringLiteral("530-0001"));
    EXPECT_EQ(book.field(store::Address1), QStringLiteral("大阪府大阪市北区梅田"));
    auto *address = qobject_cast<QLineEdit *>(window->fieldWidget(store::Address1));
    ASSERT_NE(address, nullptr);
    // The caret ends up after the last character of the read-back address.
    EXPECT_EQ(address->cursorPosition(), address->text().size());
    EXPECT_TRUE(desktop.started.empty());
    EXPECT_TRUE(prompter.calls().empty());
    EXPECT_FALSE(postal->searchPanel()->isVisible());

    // Without a postal code in the answer nothing changes.
    dir.writeLines(QStringLiteral("exchange/snpC.sys"), {QString(), QStringLiteral("京都府")});
    // Control also reads back; with the code line empty, both fields keep their values.
    releasePostal(Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(book.field(store::PostalCode), QStringLiteral("530-0001"));
    EXPECT_EQ(book.field(store::Address1), QStringLiteral("大阪府大阪市北区梅田"));
    EXPECT_TRUE(desktop.started.empty());
}

TEST_F(PostalButtonHandOffTest, AModifierKeyReadsTheSearchAnswerBackAndStartsNothing)
{
    installSinop();
    openWithPostal();
    expectReadBack();
}

TEST_F(PostalButtonHandOffTest, AModifierKeyReadsTheSearchAnswerBackWithoutTheProgramToo)
{
    openWithPostal();
    expectReadBack();
}

TEST_F(PostalButtonHandOffTest, WithoutTheSearchProgramThereIsNoInstallOffer)
{
    openWithPostal();
    releasePostal(Qt::LeftButton);
    EXPECT_TRUE(desktop.started.empty());
    for (const QString &text : prompter.messageTexts())
        EXPECT_FALSE(text.contains(QStringLiteral("インストール"))) << text.toStdString();
    // The built-in lookup answered instead.
    EXPECT_EQ(book.field(store::Address1), QStringLiteral("東京都千代田区千代田"));
}

} // namespace
