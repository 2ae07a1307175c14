/*
 * A modal print dialog that lists the system printers plus a PDF choice, with a copies field, a
 * starting label position and a preview. ChoosePrinter fills the list on first use and runs exec.
 * It then reads the hidden labelBool_, which finish sets to "0" for start or "1" for cancel, to
 * decide whether to make a printer. The dialog owns the printer in printer_, and the returned
 * PrinterChoice points at it until a later choice makes another. The selected name is written to a
 * file in the exchange folder, and load reads it back on the next run.
 */
#include "print/ui/formprt.h"

#include "platform/prompter.h"
#include "print/printerchoice.h"
#include "print/qtprinters.h"
#include "store/textfile.h"
#include "store/textforms.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace print::ui {

QString noPrinterText()
{
    return QStringLiteral("プリンタが接続されていないか、プリンタドライバがインストールされていません") +
           QStringLiteral("\r\n\r\n") + QStringLiteral("「PDFファイルに出力」を選ぶと、PDFファイルへは印刷できます。");
}

QString printerChoicePath(const QString &exchangeFolder, const QString &programName)
{
    // A folder "/x" and program name "abc" give "/x/qzprtabc".
    return exchangeFolder + QStringLiteral("/qzprt") + programName;
}

FormPrt::FormPrt(PrinterSystem &printers, platform::Prompter &prompter, const QString &exchangeFolder, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      printers_(printers), prompter_(prompter), exchangeFolder_(exchangeFolder)
{
    setObjectName(QStringLiteral("FormPrt"));
    setWindowTitle(QStringLiteral("印刷"));
    setModal(true);

    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto *heading = static_cast<QLabel *>(named(new QLabel(QStringLiteral("プリンタ名"), this), "LabelPrt_0"));
    comboPrt_ = static_cast<QComboBox *>(named(new QComboBox(this), "ComboPrt"));
    comboPrt_->setMinimumWidth(360);
    auto *note = static_cast<QLabel *>(named(
        new QLabel(QStringLiteral("フチなし印刷機能・フィットページ印刷機能はOFFにしておいて下さい（標準印刷にする）→"),
                   this),
        "LabelF_1"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #FF0000;"));
    command2_ = static_cast<QPushButton *>(named(new QPushButton(QStringLiteral("プロパティ"), this), "Command2"));
    command2_->setAutoDefault(false);
    auto *copiesHeading = static_cast<QLabel *>(named(new QLabel(QStringLiteral("印刷部数"), this), "LabelPrt_1"));
    textPrt_ = static_cast<QLineEdit *>(named(new QLineEdit(QStringLiteral("1"), this), "TextPrt"));
    textPrt_->setMaxLength(3);
    textPrt_->setFixedWidth(48);
    textPrt_->setAlignment(Qt::AlignRight);
    commandC_[0] = static_cast<QPushButton *>(named(new QPushButton(QStringLiteral("▲"), this), "CommandC_0"));
    commandC_[1] = static_cast<QPushButton *>(named(new QPushButton(QStringLiteral("▼"), this), "CommandC_1"));
    for (int i = 0; i < 2; ++i) {
        commandC_[i]->setFixedWidth(28);
        commandC_[i]->setAutoDefault(false);
        // Each arrow adds or subtracts one from the half-width form of the text and clamps the
        // result to 1..999, which fits the three-character limit; for example "998" with ▲ gives
        // 999, and a second ▲ stays at 999.
        connect(commandC_[i], &QPushButton::clicked, this, [this, i] {
            const int n =
                std::clamp(store::wholeNumberOfText(store::toHalfWidth(textPrt_->text())) + (i == 0 ? 1 : -1), 1, 999);
            textPrt_->setText(QString::number(n));
        });
    }
    startLabel_ =
        static_cast<QLabel *>(named(new QLabel(QStringLiteral("開始位置（何枚目のラベルから）"), this), "LabelStart"));
    startPosition_ = static_cast<QSpinBox *>(named(new QSpinBox(this), "TextStart"));
    // The real range is set from the request on each ChoosePrinter call.
    startPosition_->setRange(1, 1);
    start_ = static_cast<QPushButton *>(named(new QPushButton(QStringLiteral("印刷開始"), this), "CommandPrt_0"));
    cancel_ = static_cast<QPushButton *>(named(new QPushButton(QStringLiteral("キャンセル"), this), "CommandPrt_1"));
    preview_ = static_cast<QPushButton *>(named(new QPushButton(QStringLiteral("プレビュー"), this), "CommandPreview"));
    preview_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    start_->setDefault(true);
    // This hidden label carries the dialog's outcome: "0" for start, anything else for cancel.
    labelBool_ = static_cast<QLabel *>(named(new QLabel(QStringLiteral("1"), this), "LabelBool"));
    labelBool_->hide();

    auto *grid = new QGridLayout;
    grid->addWidget(heading, 0, 0, 1, 3);
    grid->addWidget(comboPrt_, 1, 0, 1, 3);
    grid->addWidget(note, 2, 0, 1, 2);
    grid->addWidget(command2_, 2, 2, Qt::AlignRight | Qt::AlignVCenter);
    auto *copies = new QHBoxLayout;
    copies->addWidget(copiesHeading);
    copies->addWidget(textPrt_);
    copies->addWidget(commandC_[0]);
    copies->addWidget(commandC_[1]);
    copies->addSpacing(24);
    copies->addWidget(startLabel_);
    copies->addWidget(startPosition_);
    copies->addStretch();
    grid->addLayout(copies, 3, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(preview_);
    buttons->addStretch();
    buttons->addWidget(start_);
    buttons->addWidget(cancel_);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addSpacing(8);
    outer->addLayout(buttons);
    // The dialog's size follows the layout's size hint, so the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // activated fires only on a user's choice, not on setCurrentIndex, which is why select writes
    // the choice itself.
    connect(comboPrt_, &QComboBox::activated, this, [this](int) {
        writeChoice(comboPrt_->currentText());
        command2_->setEnabled(!pdfSelected());
    });
    connect(command2_, &QPushButton::clicked, this, [this] {
        if (!pdfSelected())
            printers_.showProperties(comboPrt_->currentText(), this);
    });
    connect(start_, &QPushButton::clicked, this, [this] { finish(QStringLiteral("0")); });
    connect(cancel_, &QPushButton::clicked, this, [this] { finish(QStringLiteral("1")); });
    connect(preview_, &QPushButton::clicked, this, &FormPrt::showPreview);
}

FormPrt::~FormPrt() = default;

QString FormPrt::selectedPrinter() const
{
    return comboPrt_->currentText();
}

bool FormPrt::pdfSelected() const
{
    return comboPrt_->currentText() == kPdfChoice;
}

void FormPrt::writeChoice(const QString &name)
{
    // Without an exchange folder nothing is saved, and load falls back to the system's current
    // printer.
    if (exchangeFolder_.isEmpty())
        return;
    // A choice that cannot be remembered costs only the preselection of the next run.
    store::writeTextLines(printerChoicePath(exchangeFolder_), {name, QString(), QString(), QString(), QString()},
                          store::Lossy::Allow);
}

void FormPrt::select(const QString &name)
{
    // load only calls this with a name that is in the list, so findText does not return -1 here.
    comboPrt_->setCurrentIndex(comboPrt_->findText(name));
    writeChoice(name);
    command2_->setEnabled(!pdfSelected());
}

void FormPrt::load()
{
    loaded_ = true;
    // The fallback order is: the saved choice, then the system's current printer when the saved
    // name is neither listed nor PDF, then PDF when no printer exists, then the first printer. For
    // example, a saved "A" that is no longer installed with current printer "B" selects "B".
    QString remembered = printers_.currentPrinter();
    if (!exchangeFolder_.isEmpty() && QFileInfo::exists(printerChoicePath(exchangeFolder_)))
        remembered = readPrinterChoice(printerChoicePath(exchangeFolder_));
    const QStringList names = printers_.printerNames();
    comboPrt_->addItems(names);
    comboPrt_->addItem(kPdfChoice);
    if (!names.contains(remembered) && remembered != kPdfChoice)
        remembered = printers_.currentPrinter();
    if (names.isEmpty()) {
        prompter_.message(platform::Prompter::Icon::Critical, windowTitle(), noPrinterText());
        if (remembered != kPdfChoice)
            remembered = kPdfChoice;
    }
    // This covers a system current printer that is itself not in the list.
    if (comboPrt_->findText(remembered) < 0)
        remembered = names.isEmpty() ? kPdfChoice : names.first();
    select(remembered);
}

PrinterChoice FormPrt::ChoosePrinter(const PrintRequest &request)
{
    if (!loaded_)
        load();
    // No job of the address book prints more than one copy.
    textPrt_->setEnabled(false);
    commandC_[0]->setEnabled(textPrt_->isEnabled());
    commandC_[1]->setEnabled(textPrt_->isEnabled());
    // The start spinner is shown only for requests with label positions, and is limited to
    // 1..labelPositions and reset to 1 on each call.
    const bool offerStart = request.labelPositions > 0;
    startLabel_->setVisible(offerStart);
    startPosition_->setVisible(offerStart);
    startPosition_->setRange(1, std::max(1, request.labelPositions));
    startPosition_->setValue(1);
    // Resetting to "1" keeps a previous run's "0" from counting as a start.
    labelBool_->setText(QStringLiteral("1"));
    // request_ is valid only while exec runs; showPreview reads it and finds nothing afterwards.
    request_ = &request;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
    exec();
    request_ = nullptr;

    // Any outcome other than start returns an empty choice with no printer made.
    if (labelBool_->text() != QLatin1String("0"))
        return {};
    const QString name = comboPrt_->currentText();
    if (name == kPdfChoice) {
        // The initial path is the last PDF path chosen in this dialog, or else the documents
        // folder plus the document name and ".pdf".
        const QString initial = lastPdfPath_.isEmpty()
                                    ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                                          QStringLiteral("/") + request.page.documentName + QStringLiteral(".pdf")
                                    : lastPdfPath_;
        QString path = prompter_.saveFileName(kPdfChoice, initial, QStringLiteral("PDFファイル (*.pdf)|*.pdf"));
        if (path.isEmpty())
            return {};
        // "out" becomes "out.pdf", while "out.txt" is kept as typed.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".pdf");
        lastPdfPath_ = path;
        printer_ = printers_.makePdfPrinter(path);
    } else {
        printer_ = printers_.makePrinter(name);
    }
    PrinterChoice choice;
    choice.printer = printer_.get();
    // When the spinner is hidden, printing starts at position 1.
    choice.startPosition = offerStart ? startPosition_->value() : 1;
    return choice;
}

void FormPrt::finish(const QString &result)
{
    labelBool_->setText(result);
    const QString copies = store::toHalfWidth(textPrt_->text());
    // A copies value below 1 is replaced by "1"; otherwise its half-width form is kept.
    textPrt_->setText(store::wholeNumberOfText(copies) < 1 ? QStringLiteral("1") : copies);
    // The printer is switched also on cancel: the choice holds for the run.
    const QString name = comboPrt_->currentText();
    if (name != kPdfChoice && name != printers_.currentPrinter())
        printers_.setCurrentPrinter(name);
    hide();
    // Hiding ends exec; ChoosePrinter then decides by labelBool_, not by what exec returns.
    setResult(result == QLatin1String("0") ? QDialog::Accepted : QDialog::Rejected);
}

void FormPrt::closeEvent(QCloseEvent *event)
{
    // Closing the window cancels; the dialog is only hidden.
    event->ignore();
    // Qt is told not to close the window; finish hides it and records a cancel.
    finish(QStringLiteral("1"));
}

void FormPrt::keyPressEvent(QKeyEvent *event)
{
    // Escape goes through finish, so it has the same effects as the Cancel button instead of a
    // plain reject.
    if (event->key() == Qt::Key_Escape) {
        finish(QStringLiteral("1"));
        return;
    }
    QDialog::keyPressEvent(event);
}

void FormPrt::showPreview()
{
    // Nothing happens outside ChoosePrinter or when the request has no preview callback.
    if (!request_ || !request_->preview)
        return;
    const bool pdf = pdfSelected();
    std::unique_ptr<QPrinter> printer;
    // An installed printer gets a QPrinter built from its info; PDF or an unknown name gets a
    // default QPrinter.
    if (!pdf && !QPrinterInfo::printerInfo(comboPrt_->currentText()).isNull())
        printer =
            std::make_unique<QPrinter>(QPrinterInfo::printerInfo(comboPrt_->currentText()), QPrinter::HighResolution);
    else
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(printer.get(), this);
    dialog.setObjectName(QStringLiteral("FormPreview"));
    dialog.setWindowTitle(QStringLiteral("プレビュー"));
    const int start = startPosition_->isVisible() ? startPosition_->value() : 1;
    const PrintRequest &request = *request_;
    // The request is captured by reference, which holds because the preview runs inside this call
    // while request_ is set. The second PaintedPrinter argument is true for PDF or for a target
    // with no installed printer info.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&request, start, pdf](QPrinter *target) {
        PaintedPrinter p(target, pdf || QPrinterInfo::printerInfo(target->printerName()).isNull());
        runJob(p, request.page, [&](Printer &on) { request.preview(on, start); });
    });
    dialog.resize(900, 700);
    // The hook receives the dialog before it is shown.
    if (onPreview)
        onPreview(&dialog);
    dialog.exec();
}

} // namespace print::ui
