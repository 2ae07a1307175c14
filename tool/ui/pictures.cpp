/*
 * Draws the four picture-button icons with QPainter onto a transparent square pixmap.
 * buttonPicture chooses the picture by index and calls the small drawing helpers. Each helper
 * places its shapes as fractions of the rectangle or size it is given, so one pixmap size scales
 * the whole picture. The export and import pictures reuse the same card, arrow and sheet, placed
 * in opposite corners.
 */
#include "tool/ui/pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace tool::ui {
namespace {

const QColor kInk(0x33, 0x33, 0x33);
const QColor kSheetGreen(0x21, 0x8C, 0x4A);
const QColor kCardBlue(0x2F, 0x5F, 0xB3);
const QColor kArrow(0xE0, 0x6C, 0x1A);

// A spreadsheet: a sheet with a green header row and grid lines.
void drawSheet(QPainter &p, const QRectF &r, bool filled)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    // The sheet has five equal rows, and the first is the header. For a 40-pixel-high sheet, row
    // is 8. The header fill is inset half a pixel on each side so it stays inside the 1-pixel
    // outline.
    const qreal row = r.height() / 5;
    p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, row), kSheetGreen);
    p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 1));
    // Lines start at row 2 because the line at row 1 would fall on the header's lower edge. The
    // column lines run only below the header and split the body into thirds.
    for (int i = 2; i < 5; ++i)
        p.drawLine(QPointF(r.left(), r.top() + row * i), QPointF(r.right(), r.top() + row * i));
    for (int i = 1; i < 3; ++i)
        p.drawLine(QPointF(r.left() + r.width() * i / 3, r.top() + row),
                   QPointF(r.left() + r.width() * i / 3, r.bottom()));
    // The dashes stand for cell text. They sit at the middle of body rows 1 to 3, leaving the last
    // row empty, and are inset 3 pixels from each column edge.
    if (filled) {
        p.setPen(QPen(kInk, 1.5));
        for (int i = 1; i < 4; ++i)
            for (int j = 0; j < 3; ++j)
                p.drawLine(QPointF(r.left() + r.width() * j / 3 + 3, r.top() + row * (i + 0.5)),
                           QPointF(r.left() + r.width() * (j + 1) / 3 - 3, r.top() + row * (i + 0.5)));
    }
}

// An address card: a blue-edged card with a person and text lines.
void drawCard(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kCardBlue, 2));
    p.setBrush(QColor(0xF4, 0xF8, 0xFF));
    p.drawRoundedRect(r, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kCardBlue);
    // s is 22% of the card height. The head is a circle of radius 0.6 s. The shoulders are the
    // upper half of a 2 s circle, since drawPie takes angles in sixteenths of a degree.
    const qreal s = r.height() * 0.22;
    p.drawEllipse(QPointF(r.left() + r.width() * 0.25, r.top() + r.height() * 0.38), s * 0.6, s * 0.6);
    p.drawPie(QRectF(r.left() + r.width() * 0.25 - s, r.top() + r.height() * 0.55, 2 * s, 2 * s), 0, 180 * 16);
    p.setPen(QPen(kInk, 1.5));
    for (int i = 0; i < 3; ++i) {
        const qreal y = r.top() + r.height() * (0.3 + 0.2 * i);
        p.drawLine(QPointF(r.left() + r.width() * 0.5, y), QPointF(r.right() - 4, y));
    }
}

void drawArrow(QPainter &p, QPointF from, QPointF to)
{
    p.setPen(QPen(kArrow, 3, Qt::SolidLine, Qt::RoundCap));
    // The shaft stops 4 pixels short of the tip so its round cap ends inside the head. The head is
    // a triangle 7 pixels deep and 12 pixels tall that always points right, whatever the shaft's
    // slope.
    p.drawLine(from, QPointF(to.x() - 4, to.y()));
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(to.x() - 7, to.y() - 6);
    head.lineTo(to.x() - 7, to.y() + 6);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kArrow);
    p.drawPath(head);
}

void drawBook(QPainter &p, qreal s)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xC0, 0x39, 0x2B));
    p.drawRoundedRect(QRectF(s * 0.2, s * 0.12, s * 0.6, s * 0.76), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.3, s * 0.12, s * 0.46, s * 0.7));
    p.setPen(QPen(QColor(0xC0, 0x39, 0x2B), 2));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(int(s * 0.4));
    p.setFont(f);
    // The question mark is centred in the white page area, at a pixel size of 40% of the picture
    // size.
    p.drawText(QRectF(s * 0.3, s * 0.12, s * 0.46, s * 0.7), Qt::AlignCenter, QStringLiteral("?"));
}

} // namespace

QPixmap buttonPicture(int index, int size)
{
    QPixmap pm(size, size);
    // A transparent fill lets only the drawn shapes cover the button's white face.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    switch (index) {
    case 0:
        drawBook(p, s);
        break;
    case 1:
        drawCard(p, QRectF(s * 0.04, s * 0.08, s * 0.46, s * 0.34));
        drawArrow(p, QPointF(s * 0.2, s * 0.5), QPointF(s * 0.45, s * 0.72));
        drawSheet(p, QRectF(s * 0.5, s * 0.45, s * 0.46, s * 0.5), true);
        break;
    case 2:
        drawSheet(p, QRectF(s * 0.15, s * 0.1, s * 0.7, s * 0.8), false);
        break;
    // The default branch draws the import picture for index 3 and for any other index.
    default:
        drawSheet(p, QRectF(s * 0.04, s * 0.06, s * 0.46, s * 0.5), true);
        drawArrow(p, QPointF(s * 0.3, s * 0.6), QPointF(s * 0.55, s * 0.78));
        drawCard(p, QRectF(s * 0.5, s * 0.6, s * 0.46, s * 0.34));
        break;
    }
    return pm;
}

} // namespace tool::ui
