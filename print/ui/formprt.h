#pragma once
// The printer dialog FormPrt: every print job first shows it to pick the printer (or a PDF file),
// open the printer's own properties, look at a preview, and start or cancel. The chosen printer
// is remembered in the choice file "qzprt" + program name in the exchange folder.
#include "print/printjob.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace platform {
class Prompter;
}

namespace print::ui {

// The entry of the printer list that writes a PDF file.
inline const QString kPdfChoice = QStringLiteral("PDFファイルに出力");
// The message when no printer is installed.
QString noPrinterText();
// ExchangeFolder + "/qzprt" + program base name.
QString printerChoicePath(const QString &exchangeFolder, const QString &programName = QStringLiteral("tivr"));

class FormPrt : public QDialog, public PrinterChooser
{
    Q_OBJECT
public:
    FormPrt(PrinterSystem &printers, platform::Prompter &prompter, const QString &exchangeFolder,
            QWidget *parent = nullptr);
    ~FormPrt() override;

    // Loads on first use, disables the copies box, shows the dialog modally and, on "印刷開始",
    // makes the selected printer current and hands out its printer. A PDF choice asks for the
    // file name first.
    PrinterChoice ChoosePrinter(const PrintRequest &request) override;

    bool loaded() const { return loaded_; }
    // The printer (or kPdfChoice) the list shows: after ChoosePrinter, the one printed on.
    QString selectedPrinter() const;
    // The preview of the request being chosen for (the "プレビュー" button).
    void showPreview();
    // Runs as the preview dialog comes up, before it is shown (tests look at it then).
    std::function<void(QDialog *preview)> onPreview;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void load();
    void select(const QString &name);
    void writeChoice(const QString &name);
    void finish(const QString &result);
    bool pdfSelected() const;

    PrinterSystem &printers_;
    platform::Prompter &prompter_;
    QString exchangeFolder_;
    bool loaded_ = false;
    const PrintRequest *request_ = nullptr;
    std::unique_ptr<Printer> printer_;
    QString lastPdfPath_;

    QComboBox *comboPrt_ = nullptr;
    QLineEdit *textPrt_ = nullptr;
    QPushButton *commandC_[2] = {};
    QPushButton *command2_ = nullptr;
    QPushButton *start_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QPushButton *preview_ = nullptr;
    QLabel *labelBool_ = nullptr;
    QLabel *startLabel_ = nullptr;
    QSpinBox *startPosition_ = nullptr;
};

} // namespace print::ui
