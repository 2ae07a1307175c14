/*
 * Drives the FormPrt printer-choice dialog under gtest, using a recording printer system, a
 * scripted prompter and a temporary folder. Each test builds a Dialog fixture and calls choose.
 * choose queues the test's actions on a zero-delay timer so they run once ChoosePrinter is
 * processing events. The actions must end by pressing a button so that ChoosePrinter returns. The
 * tests then inspect the returned PrinterChoice, the printers the recording system made, the
 * prompter's calls and the exact bytes of the choice file written into the temp folder.
 */
#include "platform/testing/scriptedprompter.h"
#include "print/testing/recordingprinter.h"
#include "print/ui/formprt.h"
#include "tests/support/tempdir.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace print;
using namespace print::ui;

namespace {

// A missing child records a non-fatal failure naming it, and the null pointer is still returned to
// the caller.
template <typename T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// form is declared last, so it is destroyed before the folder, prompter and printer system it was
// constructed from.
struct Dialog
{
    testsupport::TempDir dir;
    platform::testing::ScriptedPrompter prompter;
    print::testing::RecordingPrinterSystem printers;
    std::unique_ptr<FormPrt> form;

    // Only the printer list is set here; the form is not built yet, so a test can seed the choice
    // file in dir before the first dialog() call.
    Dialog(QStringList names, QString current)
    {
        printers.names = std::move(names);
        printers.current = std::move(current);
    }
    FormPrt &dialog()
    {
        // The form is built on first use and reused afterwards, so a second choose shows the same
        // form; SecondUseShowsTheSameListAndSelection depends on this.
        if (!form)
            form = std::make_unique<FormPrt>(printers, prompter, dir.path(QString()).chopped(1));
        return *form;
    }
    // Raw bytes are compared, so line endings and encoding must match exactly.
    QByteArray choiceBytes() const { return dir.readBytes(QStringLiteral("qzprttivr")); }
    QComboBox *combo() { return child<QComboBox>(dialog(), "ComboPrt"); }

    // Shows the dialog; `act` runs while it is up.
    PrinterChoice choose(const std::function<void(FormPrt &)> &act, const PrintRequest &request = {})
    {
        // The zero-delay timer only fires once an event loop runs, which here is inside
        // ChoosePrinter, so act sees the dialog already up.
        QTimer::singleShot(0, [this, act] { act(dialog()); });
        return dialog().ChoosePrinter(request);
    }
    QStringList items()
    {
        QStringList r;
        for (int i = 0; i < combo()->count(); ++i)
            r << combo()->itemText(i);
        return r;
    }
};

// Expected choice-file bytes: the name followed by five CRLF pairs, e.g. "B" gives
// B\r\n\r\n\r\n\r\n\r\n.
QByteArray choiceOf(const char *name)
{
    return QByteArray(name) + "\r\n\r\n\r\n\r\n\r\n";
}

void press(FormPrt &f, const char *name)
{
    // click() runs the button's slots before returning, so each press takes effect in order.
    f.findChild<QPushButton *>(QString::fromLatin1(name))->click();
}

// Checks every caption and state in one pass while the dialog is up, then cancels.
TEST(FormPrt, ControlsCaptionsAndTheCopiesBoxShownDisabled)
{
    Dialog d({QStringLiteral("A")}, QStringLiteral("A"));
    bool checked = false;
    d.choose([&](FormPrt &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("印刷"));
        EXPECT_EQ(child<QLabel>(f, "LabelPrt_0")->text(), QStringLiteral("プリンタ名"));
        EXPECT_EQ(child<QLabel>(f, "LabelPrt_1")->text(), QStringLiteral("印刷部数"));
        QLabel *note = child<QLabel>(f, "LabelF_1");
        EXPECT_EQ(note->text(),
                  QStringLiteral("フチなし印刷機能・フィットページ印刷機能はOFFにしておいて下さい（標準印刷にする）→"));
        EXPECT_EQ(note->palette().color(QPalette::WindowText), QColor(Qt::red));
        EXPECT_EQ(child<QPushButton>(f, "Command2")->text(), QStringLiteral("プロパティ"));
        QLineEdit *copies = child<QLineEdit>(f, "TextPrt");
        EXPECT_EQ(copies->text(), QStringLiteral("1"));
        EXPECT_EQ(copies->maxLength(), 3);
        EXPECT_FALSE(copies->isEnabled());
        EXPECT_FALSE(child<QPushButton>(f, "CommandC_0")->isEnabled());
        EXPECT_EQ(child<QPushButton>(f, "CommandC_1")->text(), QStringLiteral("▼"));
        EXPECT_TRUE(child<QPushButton>(f, "CommandPrt_0")->isDefault());
        EXPECT_EQ(child<QPushButton>(f, "CommandPrt_0")->text(), QStringLiteral("印刷開始"));
        EXPECT_EQ(child<QPushButton>(f, "CommandPrt_1")->text(), QStringLiteral("キャンセル"));
        EXPECT_EQ(child<QPushButton>(f, "CommandPreview")->text(), QStringLiteral("プレビュー"));
        EXPECT_FALSE(child<QLabel>(f, "LabelBool")->isVisible());
        EXPECT_FALSE(child<QSpinBox>(f, "TextStart")->isVisible()); // not a label run
        EXPECT_FALSE(f.windowFlags() & Qt::WindowMinMaxButtonsHint);
        checked = true;
        press(f, "CommandPrt_1");
    });
    EXPECT_TRUE(checked);
    // Read after ChoosePrinter has returned from the cancel.
    EXPECT_EQ(child<QLabel>(d.dialog(), "LabelBool")->text(), QStringLiteral("1"));
}

// No choice file exists, so the current printer B is preselected. Accepting makes one queue
// printer for B. The list is the printers followed by kPdfChoice, and nothing is prompted.
TEST(FormPrt, FirstRunPreselectsTheCurrentPrinterAndWritesTheChoiceFile)
{
    Dialog d({QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("B"));
    const PrinterChoice c = d.choose([](FormPrt &f) { press(f, "CommandPrt_0"); });
    ASSERT_TRUE(c);
    EXPECT_EQ(d.printers.made, (std::vector<QString>{QStringLiteral("queue:B")}));
    EXPECT_EQ(d.items(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), kPdfChoice}));
    EXPECT_EQ(d.choiceBytes(), choiceOf("B"));
    EXPECT_TRUE(d.prompter.calls().empty());
}

TEST(FormPrt, RememberedPrinterIsPreselectedUpToItsFirstCommaAndAMissingOneIsReplaced)
{
    struct Case
    {
        QString file;
        QString selected;
    };
    // A remembered "A,winspool,Ne00:" line selects A, the text before its first comma. "Gone" is
    // not in the list, so the current printer B is used. The PDF entry is kept. Even on cancel,
    // each case rewrites the file as just the selected name plus five CRLFs.
    for (const Case &c : {Case{QStringLiteral("A,winspool,Ne00:\r\n\r\n"), QStringLiteral("A")},
                          Case{QStringLiteral("Gone\r\n"), QStringLiteral("B")},
                          Case{kPdfChoice + QStringLiteral("\r\n"), kPdfChoice}}) {
        Dialog d({QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("B"));
        // The seeded file is encoded through testsupport::cp932, the same helper the expected
        // bytes use.
        d.dir.writeBytes(QStringLiteral("qzprttivr"), testsupport::cp932(c.file));
        d.choose([](FormPrt &f) { press(f, "CommandPrt_1"); });
        EXPECT_EQ(d.combo()->currentText(), c.selected);
        EXPECT_EQ(d.choiceBytes(), testsupport::cp932(c.selected + QStringLiteral("\r\n\r\n\r\n\r\n\r\n")));
    }
}

TEST(FormPrt, PickingAnotherPrinterAndCancellingStillMakesItCurrentAndRemembered)
{
    Dialog d({QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("A"));
    const PrinterChoice c = d.choose([&](FormPrt &f) {
        QComboBox *combo = f.findChild<QComboBox *>(QStringLiteral("ComboPrt"));
        combo->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt only emits on user interaction, so the
        // test emits it itself.
        Q_EMIT combo->activated(1);
        EXPECT_EQ(d.choiceBytes(), choiceOf("B")); // written at the choice, before the dialog ends
        press(f, "CommandPrt_1");
    });
    // Cancel yields a false choice and makes no printer, yet B has already become current.
    EXPECT_FALSE(c);
    EXPECT_EQ(d.printers.current, QStringLiteral("B"));
    EXPECT_TRUE(d.printers.made.empty());
}

TEST(FormPrt, SecondUseShowsTheSameListAndSelection)
{
    Dialog d({QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("A"));
    d.choose([](FormPrt &f) {
        QComboBox *combo = f.findChild<QComboBox *>(QStringLiteral("ComboPrt"));
        combo->setCurrentIndex(1);
        Q_EMIT combo->activated(1);
        press(f, "CommandPrt_0");
    });
    // The printer added after the first use does not appear in the second list, so the list is
    // built once per form.
    d.printers.names << QStringLiteral("New");
    d.choose([](FormPrt &f) { press(f, "CommandPrt_0"); });
    EXPECT_EQ(d.items(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), kPdfChoice}));
    EXPECT_EQ(d.combo()->currentText(), QStringLiteral("B"));
    EXPECT_EQ(d.printers.made, (std::vector<QString>{QStringLiteral("queue:B"), QStringLiteral("queue:B")}));
}

TEST(FormPrt, WithoutPrintersItSaysSoOnceAndPrintsToAPdfFile)
{
    // With no printers, the first prompt is a critical message that names kPdfChoice, and the
    // second asks for a save file. The PDF printer is made for that path with ".pdf" appended.
    Dialog d({}, QString());
    d.prompter.answerFile(d.dir.path(QStringLiteral("ラベル")));
    const PrinterChoice c = d.choose([](FormPrt &f) { press(f, "CommandPrt_0"); });
    ASSERT_TRUE(c);
    ASSERT_GE(d.prompter.calls().size(), 2u);
    EXPECT_EQ(d.prompter.calls()[0].icon, platform::Prompter::Icon::Critical);
    EXPECT_EQ(d.prompter.calls()[0].title, QStringLiteral("印刷"));
    EXPECT_TRUE(d.prompter.calls()[0].text.startsWith(
        QStringLiteral("プリンタが接続されていないか、プリンタドライバがインストールされていません")));
    EXPECT_TRUE(d.prompter.calls()[0].text.contains(kPdfChoice));
    EXPECT_EQ(d.prompter.calls()[1].kind, platform::testing::ScriptedPrompter::Call::SaveFile);
    EXPECT_EQ(d.printers.made,
              (std::vector<QString>{QStringLiteral("pdf:") + d.dir.path(QStringLiteral("ラベル.pdf"))}));
    EXPECT_EQ(d.items(), QStringList{kPdfChoice});
    EXPECT_FALSE(child<QPushButton>(d.dialog(), "Command2")->isEnabled());

    // The second job: no message again; cancelling the file name cancels the job.
    d.prompter.answerFile(QString());
    const PrinterChoice again = d.choose([](FormPrt &f) { press(f, "CommandPrt_0"); });
    EXPECT_FALSE(again);
    // Only one more call, the save-file prompt, is added on the second job; the no-printer message
    // is not repeated.
    EXPECT_EQ(d.prompter.calls().size(), 3u);
}

TEST(FormPrt, PropertiesOpenForTheSelectedPrinter)
{
    Dialog d({QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("B"));
    d.choose([](FormPrt &f) {
        press(f, "Command2");
        press(f, "CommandPrt_1");
    });
    // Properties are opened once, for B, the printer preselected as current.
    EXPECT_EQ(d.printers.propertiesShown, (std::vector<QString>{QStringLiteral("B")}));
}

// labelPositions of 12 shows the start spin box with a range up to 12, starting at 1. The preview
// callback receives the chosen start, and its newPage call yields two pages.
TEST(FormPrt, LabelRunOffersTheStartPositionAndThePreviewShowsTheJob)
{
    Dialog d({QStringLiteral("A")}, QStringLiteral("A"));
    PrintRequest request;
    request.labelPositions = 12;
    int previewedFrom = 0;
    request.preview = [&](Printer &p, int start) {
        previewedFrom = start;
        p.setFontName(QStringLiteral("ＭＳ ゴシック"));
        p.printText(QStringLiteral("見本"), true);
        p.newPage();
        p.printText(QStringLiteral("二枚目"), true);
    };
    int pages = -1;
    // onPreview receives the preview dialog. The timer uses it as context, so it runs inside the
    // preview's own loop, counts its pages and rejects it so that the preview returns.
    d.dialog().onPreview = [&](QDialog *preview) {
        QTimer::singleShot(0, preview, [&pages, preview] {
            if (auto *w = preview->findChild<QPrintPreviewWidget *>())
                pages = w->pageCount();
            preview->reject();
        });
    };
    const PrinterChoice c = d.choose(
        [](FormPrt &f) {
            QSpinBox *start = f.findChild<QSpinBox *>(QStringLiteral("TextStart"));
            EXPECT_TRUE(start->isVisible());
            EXPECT_EQ(start->maximum(), 12);
            EXPECT_EQ(start->value(), 1);
            start->setValue(5);
            press(f, "CommandPreview");
            press(f, "CommandPrt_0");
        },
        request);
    ASSERT_TRUE(c);
    EXPECT_EQ(c.startPosition, 5);
    EXPECT_EQ(previewedFrom, 5);
    EXPECT_EQ(pages, 2);
}

} // namespace
