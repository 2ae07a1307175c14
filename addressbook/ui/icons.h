#pragma once
// The pictures of the image buttons CommandOp, drawn in code as one set: the same stroke, the
// same few colours, simple shapes that still read in a 57 x 18 pixel button and look finished at
// 48 pixels. Also the hover tint: a light yellow laid over a button the way a mask pen does
// (each colour channel of what lies below ANDed with the yellow), so the button shows through.
#include <QColor>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QPainter;

namespace addressbook::icons {

// Every CommandOp index that has a picture.
QList<int> commandOpIndices();
bool hasCommandOpIcon(int index);

// Draws the picture of button `index` into `rect`, as a square glyph centred in it (wide buttons
// show the glyph in their middle). Unknown indices draw nothing.
void paintCommandOp(QPainter &painter, int index, const QRectF &rect);
// The picture at a size in device-independent pixels, transparent around the glyph.
QPixmap commandOpPixmap(int index, const QSize &size, qreal devicePixelRatio = 1.0);
// An icon with the picture at 16, 18, 24, 32 and 48 pixels.
QIcon commandOpIcon(int index);

// The tint of the hover highlight: &H0080FFFF, RGB(255, 255, 128).
QColor hoverTintColor();
// Lays the tint over `rect` of whatever the painter has drawn: a bitwise AND with the colour where
// the paint engine can (mask pen), else a multiply, which looks the same for this colour.
void paintHoverTint(QPainter &painter, const QRectF &rect);

// The hover highlight of one container (one ShapeCMask): a widget without mouse input of its own
// that lies over a button and tints it. showOver moves it onto a child of the same container.
class HoverTint : public QWidget
{
    Q_OBJECT
public:
    explicit HoverTint(QWidget *container);
    void showOver(const QWidget *button);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace addressbook::icons
