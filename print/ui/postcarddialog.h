#pragma once
// The address printer's window: form, font, kanji numerals, sender, millimetre adjustments and a
// live preview of one card at a time, drawn through the same layout code that prints. "印刷"
// hands the job to the print handler, which the print menu connects to the printer dialog and
// the real back ends.
#include "print/postcardjob.h"
#include "print/postcardsettings.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace platform {
class Prompter;
}

namespace print::ui {

// Prints a job; true when it was sent. The print menu gives one that shows FormPrt and runs
// printPostcards on the chosen printer or PDF file.
using PostcardPrintHandler = std::function<bool(const PostcardJob &)>;

// The card as it will print, on a picture of the form with its red postal code boxes.
class PostcardPreview : public QWidget
{
    Q_OBJECT
public:
    explicit PostcardPreview(QWidget *parent = nullptr);
    void setCard(const PostcardOptions &options, const CardLayout &card);
    // Paints the form and the card into an image of the given width (for the widget and tests).
    QImage render(int width) const;
    QSize sizeHint() const override { return {320, 420}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintCard(QPainter &painter, double pixelsPerMm) const;
    PostcardOptions options_;
    CardLayout card_;
};

class PostcardDialog : public QDialog
{
    Q_OBJECT
public:
    PostcardDialog(const QStringList &recordPaths, const QString &dataRoot, const QString &exchangeFolder,
                   platform::Prompter &prompter, QWidget *parent = nullptr);

    void setPrintHandler(PostcardPrintHandler handler) { printHandler_ = std::move(handler); }

    // The job as the controls stand.
    PostcardJob job() const;
    int currentIndex() const { return current_; }
    void showEntry(int index);
    PostcardPreview *preview() const { return preview_; }
    const CardLayout &currentCard() const { return card_; }
    const PostcardSettings &settings() const { return settings_; }

    // "印刷": names the characters the font lacks and asks, saves the settings, hands the job on.
    void printClicked();

protected:
    void done(int result) override;

private:
    void buildControls();
    void loadControls();
    void fillSenderEntries();
    void takeControls();
    void refresh();
    void saveSettings();

    QStringList paths_;
    QString dataRoot_, exchangeFolder_, printerName_;
    platform::Prompter &prompter_;
    PostcardPrintHandler printHandler_;
    PostcardSettings settings_;
    int current_ = 0;
    bool loading_ = false;
    bool saveFailureTold_ = false; // the last save of atena.ini failed and was told
    CardLayout card_;

    PostcardPreview *preview_ = nullptr;
    QComboBox *form_ = nullptr, *font_ = nullptr, *senderGroup_ = nullptr, *sender_ = nullptr;
    QCheckBox *kanji_ = nullptr, *printSender_ = nullptr;
    QDoubleSpinBox *formX_ = nullptr, *formY_ = nullptr, *feedX_ = nullptr, *feedY_ = nullptr;
    QLabel *position_ = nullptr, *notes_ = nullptr, *printer_ = nullptr;
    QPushButton *previous_ = nullptr, *next_ = nullptr, *print_ = nullptr;
};

// What item 17 of the print menu opens when the family's postcard program is not installed:
// the marked entries in display order, or the editor's entry. Modal; returns when closed.
void OpenPostcardDialog(const QStringList &recordPaths, const QString &dataRoot, const QString &exchangeFolder,
                        platform::Prompter &prompter, PostcardPrintHandler printHandler, QWidget *parent);

} // namespace print::ui
