#pragma once
// The panels of the main window that belong to it: the print menu PictureN and the calendar
// panel PictureSelect. Each has a dark title band (LabelVVer_n) and a close button; what they
// offer is filled in by the printing and link features.
#include <QFrame>

class QColor;
class QLabel;

namespace platform {
class ReleaseButton;
}

namespace addressbook::ui {

// Paints a widget's background in one colour.
void paintBackground(QWidget *widget, const QColor &colour);
// A dark title band with white text.
QLabel *makeTitleBand(QWidget *parent, const QString &name, const QString &text);

// A panel with a title band across its top and a close button at its top right.
class TitledPanel : public QFrame
{
    Q_OBJECT
public:
    TitledPanel(const QString &objectName, const QString &bandName, const QString &bandText, int closeIndex,
                const QString &closeTip, QWidget *parent);
    QLabel *titleBand() const { return band_; }
    platform::ReleaseButton *closeButton() const { return close_; }
    // The inner frame (PictureN2), or null.
    QWidget *frame() const { return frame_; }
    void setFrame(QWidget *frame) { frame_ = frame; }
    // The panel's own action (the calendar panel's send button CommandOp_27), or null.
    platform::ReleaseButton *actionButton() const { return action_; }
    void setActionButton(platform::ReleaseButton *button) { action_ = button; }

private:
    QLabel *band_;
    platform::ReleaseButton *close_;
    QWidget *frame_ = nullptr;
    platform::ReleaseButton *action_ = nullptr;
};

// The print menu "　各種印刷" covering the whole window: title band LabelVVer_1, back button
// CommandOp_5 and the inner frame PictureN2 that holds the menu's items.
TitledPanel *makePrintMenuPanel(QWidget *parent);

// The calendar panel: the full width of the window from the top down to the search band, title
// band LabelVVer_3, the send button CommandOp_27 in the middle and the close button CommandOp_28.
TitledPanel *makeCalendarPanel(QWidget *parent);

} // namespace addressbook::ui
