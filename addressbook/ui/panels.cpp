/*
 * Builds the main window's panels: a TitledPanel is a QFrame with a dark title band across its top
 * and an image close button at its top right. The two factory functions add each panel's own
 * children and record them through setFrame or setActionButton. Sizes and places are given in
 * twips of the design window and turned into pixels by twipsToPixels for the widget at hand. Every
 * panel starts hidden, and the caller decides when it shows.
 */
#include "addressbook/ui/panels.h"

#include "addressbook/ui/imagebutton.h"
#include "platform/placement.h"

#include <QLabel>

namespace addressbook::ui {

using platform::twipsToPixels;

namespace {
const QColor kBandColour(0x40, 0x40, 0x40);
const QColor kPanelColour(0xE8, 0xF4, 0xE8);
constexpr int kBandHeight = 1020; // twips
constexpr int kCloseSide = 720;
constexpr int kCloseTop = 150;
// The close button's design place: 3.4 mm from the right edge of the design window.
constexpr int kDesignInnerWidth = 11970;
// This is 11970 - 720 - 193 = 11057 twips, so the 720-twip button ends at 11777 and leaves 193
// twips to the right edge.
constexpr int kCloseLeft = kDesignInnerWidth - kCloseSide - 193;
} // namespace

void paintBackground(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    // Without auto fill the widget does not paint its palette's Window colour, so the colour would
    // not show.
    w->setAutoFillBackground(true);
}

QLabel *makeTitleBand(QWidget *parent, const QString &name, const QString &text)
{
    auto *band = new QLabel(text, parent);
    band->setObjectName(name);
    band->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    paintBackground(band, kBandColour);
    // The palette is read again after paintBackground so that adding the white text keeps the
    // band's Window colour.
    QPalette p = band->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(p);
    QFont f = band->font();
    f.setPointSizeF(15.75);
    f.setBold(true);
    band->setFont(f);
    return band;
}

TitledPanel::TitledPanel(const QString &objectName, const QString &bandName, const QString &bandText, int closeIndex,
                         const QString &closeTip, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(objectName);
    paintBackground(this, kPanelColour);
    band_ = makeTitleBand(this, bandName, bandText);
    // The band takes the design window's width of 11970 twips, not the panel's own width.
    band_->setGeometry(0, 0, twipsToPixels(this, kDesignInnerWidth), twipsToPixels(this, kBandHeight));
    close_ = makeImageButton(QStringLiteral("CommandOp_") + QString::number(closeIndex), closeTip, this);
    close_->setGeometry(twipsToPixels(this, kCloseLeft), twipsToPixels(this, kCloseTop),
                        twipsToPixels(this, kCloseSide), twipsToPixels(this, kCloseSide));
    hide();
}

TitledPanel *makePrintMenuPanel(QWidget *parent)
{
    auto *panel = new TitledPanel(QStringLiteral("PictureN"), QStringLiteral("LabelVVer_1"),
                                  QStringLiteral("　各種印刷"), 5, QStringLiteral("戻る"), parent);
    auto *frame = new QFrame(panel);
    frame->setObjectName(QStringLiteral("PictureN2"));
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    paintBackground(frame, QColor(0xFF, 0xFF, 0xFF));
    // The white frame starts just below the band, 1020 twips down, and is 10800 by 6600 twips.
    frame->setGeometry(0, twipsToPixels(panel, kBandHeight), twipsToPixels(panel, 10800), twipsToPixels(panel, 6600));
    panel->setFrame(frame);
    // Qt stacks later children above earlier ones, so raising keeps the close button above the
    // frame made after it.
    panel->closeButton()->raise();
    return panel;
}

TitledPanel *makeCalendarPanel(QWidget *parent)
{
    auto *panel = new TitledPanel(QStringLiteral("PictureSelect"), QStringLiteral("LabelVVer_3"),
                                  QStringLiteral("　カレンダーへ登録"), 28, QStringLiteral("閉じる"), parent);
    // The panel reaches from the top down to the search band; the band fills it.
    panel->setGeometry(0, 0, twipsToPixels(panel, kDesignInnerWidth), twipsToPixels(panel, 960));
    panel->titleBand()->setGeometry(0, 0, panel->width(), panel->height());
    auto *send = makeImageButton(QStringLiteral("CommandOp_27"),
                                 QStringLiteral("右ボタンでクリックすると連続して登録できます"), panel);
    // Centres the send button. At 15 twips a pixel the panel is 798 px and the button 137 px wide,
    // so the button starts at (798 - 137) / 2 = 330.
    send->setGeometry((panel->width() - twipsToPixels(panel, 2055)) / 2, twipsToPixels(panel, 120),
                      twipsToPixels(panel, 2055), twipsToPixels(panel, 720));
    panel->setActionButton(send);
    // The close button keeps its x but moves to 120 twips, the send button's top, so that both
    // buttons line up inside the 960-twip band.
    panel->closeButton()->move(panel->closeButton()->x(), twipsToPixels(panel, 120));
    panel->closeButton()->raise();
    return panel;
}

} // namespace addressbook::ui
