/*
 * Draws the CommandOp button pictures with QPainter into a 48 by 48 unit box, and supplies the
 * hover tint laid over a button. paintCommandOp is the single entry point for drawing. It checks
 * the index against kIndices, maps the target rectangle onto the box, and hands a Glyph to
 * drawGlyph. Glyph's helpers each set their own pen and brush before drawing, so no state carries
 * over from one stroke to the next. commandOpPixmap and commandOpIcon render through
 * paintCommandOp. HoverTint is a child widget that paintHoverTint fills once showOver has placed
 * it over a button.
 */
#include "addressbook/ui/icons.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace addressbook::icons {

namespace {

// The set's palette.
const QColor kInk(0x2b, 0x3f, 0x5c); // outlines
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kBlue(0x3a, 0x7b, 0xd5);
const QColor kGreen(0x2e, 0x9d, 0x5b);
const QColor kRed(0xd6, 0x45, 0x3d);
const QColor kAmber(0xf0, 0xa3, 0x1c);
const QColor kGrey(0xc9, 0xd3, 0xdf);

// The indices that have a picture; drawGlyph has a case for each of these 28 values.
// commandOpIndices returns a copy of this list, and hasCommandOpIcon searches it linearly.
const QList<int> kIndices = {3,  4,  5,  6,  8,  9,  10, 11, 12, 15, 16, 20, 21, 22,
                             23, 25, 26, 27, 28, 31, 32, 33, 34, 35, 36, 50, 60, 61};

// All glyphs are drawn in a 48 x 48 box; the stroke grows a little at small sizes so a glyph
// squeezed into 18 pixels keeps visible lines.
struct Glyph
{
    // The painter is already translated and scaled onto the 48-unit box, so every coordinate below
    // is in box units.
    QPainter &p;
    // Device pixels per box unit, the side of the target square divided by 48; pen() uses it to
    // keep thin strokes visible.
    qreal scale;

    QPen pen(const QColor &c = kInk, qreal w = 3.0) const
    {
        // At an 18-pixel side the scale is 0.375 and the minimum is 3.47 units, so a 3-unit stroke
        // widens to 3.47. At 48 pixels the scale is 1, the minimum is 1.3, and a 3-unit stroke
        // keeps its width.
        const qreal minimum = 1.3 / scale; // at least about 1.3 device pixels
        QPen pn(c, std::max(w, minimum));
        pn.setJoinStyle(Qt::RoundJoin);
        pn.setCapStyle(Qt::RoundCap);
        return pn;
    }
    // Fills and outlines a closed path; the fill shows wherever later calls do not paint over it.
    void shape(const QPainterPath &path, const QColor &fill, const QColor &line = kInk, qreal w = 3.0)
    {
        p.setPen(pen(line, w));
        p.setBrush(fill);
        p.drawPath(path);
    }
    void line(QPointF a, QPointF b, const QColor &c = kInk, qreal w = 3.0)
    {
        p.setPen(pen(c, w));
        // Without clearing the brush, the fill left by an earlier shape() call would carry over to
        // this line.
        p.setBrush(Qt::NoBrush);
        p.drawLine(a, b);
    }
    void polyline(std::initializer_list<QPointF> pts, const QColor &c = kInk, qreal w = 3.0)
    {
        p.setPen(pen(c, w));
        p.setBrush(Qt::NoBrush);
        // The first point starts the path and each later point adds a straight segment; the path
        // is not closed, so the ends stay open.
        QPainterPath path;
        auto it = pts.begin();
        path.moveTo(*it);
        for (++it; it != pts.end(); ++it)
            path.lineTo(*it);
        p.drawPath(path);
    }
    // The radius is in box units; a radius of 0, as the save glyph uses, gives square corners.
    void rect(QRectF r, const QColor &fill, qreal radius = 3, const QColor &lineColor = kInk, qreal w = 3.0)
    {
        QPainterPath path;
        path.addRoundedRect(r, radius, radius);
        shape(path, fill, lineColor, w);
    }
    // A sheet of paper with a folded corner.
    void page(QRectF r, const QColor &fill = kPaper)
    {
        // The fold is 30% of the width, so a 22-unit-wide page gets a 6.6-unit corner.
        const qreal f = r.width() * 0.3;
        QPainterPath path;
        path.moveTo(r.topLeft());
        path.lineTo(r.right() - f, r.top());
        path.lineTo(r.right(), r.top() + f);
        path.lineTo(r.bottomRight());
        path.lineTo(r.bottomLeft());
        path.closeSubpath();
        shape(path, fill);
        // The fold line is drawn on top of the outline and runs from the cut edge, down and
        // across, to the right edge.
        polyline({{r.right() - f, r.top()}, {r.right() - f, r.top() + f}, {r.right(), r.top() + f}});
    }
    void envelope(QRectF r, const QColor &fill = kPaper)
    {
        rect(r, fill, 2);
        // The flap runs from the top corners, each pulled in by one unit, down to the centre at
        // 55% of the height. For the rectangle (4, 10, 40, 28), the apex lands at (24, 25.4).
        polyline({r.topLeft() + QPointF(1, 1),
                  {r.center().x(), r.top() + r.height() * 0.55},
                  r.topRight() + QPointF(-1, 1)});
    }
    void arrow(QPointF from, QPointF to, const QColor &c, qreal w = 4.0)
    {
        line(from, to, c, w);
        const QPointF d = to - from;
        const qreal len = std::hypot(d.x(), d.y());
        // A zero-length arrow has no direction, so only the line is drawn and no head is added.
        if (len <= 0)
            return;
        const QPointF u = d / len;
        const QPointF n(-u.y(), u.x());
        const qreal head = 8;
        QPainterPath path;
        // The tip sits 2 units past the end of the shaft, so it covers the round cap of a 4-unit
        // pen, which reaches w/2 beyond the endpoint. The base of the head lies 8 units back and
        // is 12.8 units wide.
        path.moveTo(to + u * 2);
        path.lineTo(to - u * head + n * head * 0.8);
        path.lineTo(to - u * head - n * head * 0.8);
        path.closeSubpath();
        p.setPen(pen(c, 1.5));
        p.setBrush(c);
        p.drawPath(path);
    }
    void cross(QPointF c, qreal half, const QColor &color, qreal w = 5.0)
    {
        line(c + QPointF(-half, -half), c + QPointF(half, half), color, w);
        line(c + QPointF(-half, half), c + QPointF(half, -half), color, w);
    }
    void tick(QPointF at, qreal size, const QColor &color, qreal w = 4.0)
    {
        polyline({at + QPointF(-size * 0.5, 0), at + QPointF(-size * 0.1, size * 0.4),
                  at + QPointF(size * 0.6, -size * 0.5)},
                 color, w);
    }
};

// Later calls paint over earlier ones, so each case draws from back to front. An index with no
// case draws nothing.
void drawGlyph(Glyph &g, int index)
{
    switch (index) {
    case 50: // check menu: ticked boxes with lines
        g.rect({5, 6, 14, 14}, kPaper, 2);
        // A size of 12 at (12, 12) gives the tick points (6, 12), (10.8, 16.8) and (19.2, 6).
        g.tick({12, 12}, 12, kGreen, 3.5);
        g.line({24, 13}, {43, 13});
        g.rect({5, 28, 14, 14}, kPaper, 2);
        g.tick({12, 34}, 12, kGreen, 3.5);
        g.line({24, 35}, {43, 35});
        break;
    case 20: { // delete: waste bin with a red lid
        QPainterPath bin;
        bin.moveTo(11, 15);
        bin.lineTo(37, 15);
        bin.lineTo(34, 43);
        bin.lineTo(14, 43);
        bin.closeSubpath();
        g.shape(bin, kGrey);
        g.line({19, 21}, {20, 37}, kInk, 2.5);
        g.line({24, 21}, {24, 37}, kInk, 2.5);
        g.line({29, 21}, {28, 37}, kInk, 2.5);
        // The lid and its handle are drawn after the bin so that they cover its top edge.
        g.rect({6, 9, 36, 6}, kRed, 2);
        g.rect({19, 4, 10, 5}, kRed, 1.5);
        break;
    }
    case 16: // sort: bars of growing length and a down arrow
        g.line({6, 11}, {16, 11}, kBlue, 5);
        g.line({6, 22}, {22, 22}, kBlue, 5);
        g.line({6, 33}, {28, 33}, kBlue, 5);
        g.arrow({38, 6}, {38, 40}, kInk, 4);
        break;
    case 12: // bulk mail: two envelopes
        // The grey envelope at the back is drawn first, and the white one overlaps it.
        g.envelope({14, 6, 30, 21}, kGrey);
        g.envelope({4, 19, 30, 21});
        break;
    case 21: // mail to this entry
        g.envelope({4, 10, 40, 28});
        break;
    case 11: // print: printer with paper
        // The paper is drawn first, so the printer body starting at y 18 hides its lower part.
        g.page({13, 4, 22, 16});
        g.rect({4, 18, 40, 18}, kGrey, 4);
        g.rect({12, 30, 24, 14}, kPaper, 1);
        g.line({16, 36}, {32, 36}, kInk, 2);
        g.line({16, 40}, {28, 40}, kInk, 2);
        g.rect({35, 22, 4, 3}, kGreen, 1, kGreen, 1);
        break;
    case 8: // clear: blank sheet and an eraser
        g.page({6, 4, 26, 36});
        {
            QPainterPath eraser;
            eraser.moveTo(24, 40);
            eraser.lineTo(38, 24);
            eraser.lineTo(46, 31);
            eraser.lineTo(35, 44);
            eraser.lineTo(28, 44);
            eraser.closeSubpath();
            g.shape(eraser, kRed);
            g.line({31, 32}, {39, 40}, kPaper, 2.5);
        }
        break;
    case 9: // copy: two sheets
        g.page({4, 4, 24, 30}, kGrey);
        g.page({18, 14, 24, 30});
        g.line({23, 28}, {36, 28}, kBlue, 2.5);
        g.line({23, 34}, {36, 34}, kBlue, 2.5);
        g.line({23, 40}, {32, 40}, kBlue, 2.5);
        break;
    case 10: { // save: floppy disk
        QPainterPath disk;
        disk.moveTo(6, 6);
        disk.lineTo(36, 6);
        disk.lineTo(42, 12);
        disk.lineTo(42, 42);
        disk.lineTo(6, 42);
        disk.closeSubpath();
        g.shape(disk, kBlue);
        g.rect({13, 6, 20, 12}, kGrey, 1);
        // A radius of 0 gives the shutter hole square corners; it is drawn inside the grey
        // shutter.
        g.rect({26, 8, 4, 8}, kInk, 0, kInk, 1);
        g.rect({12, 26, 24, 16}, kPaper, 1);
        break;
    }
    case 61: { // home page: a house
        QPainterPath roof;
        roof.moveTo(4, 24);
        roof.lineTo(24, 6);
        roof.lineTo(44, 24);
        // The roof is an open two-segment path with no brush, so it is stroked but never filled.
        g.p.setPen(g.pen(kRed, 5));
        g.p.setBrush(Qt::NoBrush);
        g.p.drawPath(roof);
        // The walls are drawn after the roof and cover the roof's ends between x 10 and 38.
        g.rect({10, 23, 28, 20}, kPaper, 1);
        g.rect({20, 30, 9, 13}, kBlue, 1);
        break;
    }
    case 60: { // manual: an open book
        QPainterPath left, right;
        // Both halves start at the spine point (24, 12) and end at (24, 42), so they meet along
        // the middle.
        left.moveTo(24, 12);
        left.cubicTo(18, 7, 10, 7, 4, 9);
        left.lineTo(4, 39);
        left.cubicTo(10, 37, 18, 37, 24, 42);
        left.closeSubpath();
        right.moveTo(24, 12);
        right.cubicTo(30, 7, 38, 7, 44, 9);
        right.lineTo(44, 39);
        right.cubicTo(38, 37, 30, 37, 24, 42);
        right.closeSubpath();
        g.shape(left, kPaper);
        g.shape(right, kPaper);
        g.line({9, 18}, {19, 19}, kBlue, 2);
        g.line({9, 25}, {19, 26}, kBlue, 2);
        g.line({29, 19}, {39, 18}, kBlue, 2);
        g.line({29, 26}, {39, 25}, kBlue, 2);
        break;
    }
    case 6: { // settings: a gear
        QPainterPath gear;
        const QPointF c(24, 24);
        const int teeth = 8;
        // Thirty-two points are placed 11.25 degrees apart. Steps 0 and 1 of every group of four
        // sit on radius 20 and steps 2 and 3 on radius 14.5, which gives 8 flat-topped teeth.
        for (int i = 0; i < teeth * 4; ++i) {
            const double a = (i / double(teeth * 4)) * 2 * M_PI;
            const double r = (i % 4 == 0 || i % 4 == 1) ? 20 : 14.5;
            const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
            if (i == 0)
                gear.moveTo(pt);
            else
                gear.lineTo(pt);
        }
        gear.closeSubpath();
        gear.addEllipse(c, 6, 6);
        // Odd-even filling turns the centre circle into a hole instead of a filled disc.
        gear.setFillRule(Qt::OddEvenFill);
        g.shape(gear, kGrey, kInk, 2.5);
        break;
    }
    case 15: // search: magnifier
        g.p.setPen(g.pen(kInk, 4));
        g.p.setBrush(QColor(0xdd, 0xea, 0xfa));
        g.p.drawEllipse(QPointF(20, 20), 13, 13);
        // The handle is drawn after the lens and starts at its rim (radius 13 from centre 20), so
        // it covers the lens outline there.
        g.line({30, 30}, {43, 43}, kInk, 7);
        break;
    case 23: { // group menu: a folder with menu lines
        QPainterPath folder;
        folder.moveTo(4, 12);
        folder.lineTo(17, 12);
        folder.lineTo(21, 17);
        folder.lineTo(44, 17);
        folder.lineTo(44, 41);
        folder.lineTo(4, 41);
        folder.closeSubpath();
        g.shape(folder, kAmber);
        g.line({13, 25}, {35, 25}, kInk, 3);
        g.line({13, 33}, {35, 33}, kInk, 3);
        break;
    }
    case 22: // web address: a globe
        g.p.setPen(g.pen(kInk, 3));
        g.p.setBrush(QColor(0xdd, 0xea, 0xfa));
        g.p.drawEllipse(QPointF(24, 24), 19, 19);
        // The brush is cleared so the narrow meridian ellipse does not cover the globe's fill.
        g.p.setBrush(Qt::NoBrush);
        g.p.drawEllipse(QPointF(24, 24), 8, 19);
        g.line({5, 24}, {43, 24}, kInk, 2.5);
        g.line({9, 14}, {39, 14}, kInk, 2);
        g.line({9, 34}, {39, 34}, kInk, 2);
        break;
    case 25: // memo to the top of memo 2
        g.page({4, 12, 22, 30});
        g.arrow({36, 42}, {36, 10}, kBlue, 5);
        break;
    case 26: // memo to the bottom of memo 2
        g.page({4, 6, 22, 30});
        g.arrow({36, 6}, {36, 38}, kBlue, 5);
        break;
    case 4:
    case 5: { // back: a return arrow
        QPainterPath bend;
        bend.moveTo(40, 38);
        bend.lineTo(40, 24);
        bend.cubicTo(40, 18, 36, 16, 30, 16);
        bend.lineTo(16, 16);
        g.p.setPen(g.pen(kBlue, 5));
        g.p.setBrush(Qt::NoBrush);
        g.p.drawPath(bend);
        // The arrow's shaft starts at x 18, which overlaps the curve's end at x 16, so the joint
        // shows no gap.
        g.arrow({18, 16}, {6, 16}, kBlue, 5);
        break;
    }
    case 3: // import and export: a sheet with arrows in and out
        g.rect({14, 6, 20, 36}, kPaper, 2);
        g.line({18, 14}, {30, 14}, kInk, 2);
        g.line({18, 21}, {30, 21}, kInk, 2);
        g.line({18, 28}, {30, 28}, kInk, 2);
        // The green arrow ends at the sheet's left edge (x 14), and the red one starts at its
        // right edge (x 34).
        g.arrow({2, 34}, {14, 34}, kGreen, 4);
        g.arrow({34, 14}, {46, 14}, kRed, 4);
        break;
    case 27: // calendar
        g.rect({5, 8, 38, 34}, kPaper, 3);
        // The red header uses the same top and radius as the page, so it lies exactly over the
        // page's top corners.
        g.rect({5, 8, 38, 9}, kRed, 3);
        g.line({14, 4}, {14, 11}, kInk, 3);
        g.line({34, 4}, {34, 11}, kInk, 3);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                g.rect({10.0 + col * 8, 21.0 + row * 6.5, 4, 3.5}, kBlue, 0.5, kBlue, 1);
        break;
    case 28:
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36: // close
        // A half-size of 14 spans the cross from (10, 10) to (38, 38).
        g.cross({24, 24}, 14, kInk, 6);
        break;
    default:
        break;
    }
}

} // namespace

QList<int> commandOpIndices()
{
    return kIndices;
}

bool hasCommandOpIcon(int index)
{
    return kIndices.contains(index);
}

void paintCommandOp(QPainter &painter, int index, const QRectF &rect)
{
    // An empty rectangle would give a scale of 0, so the function returns before changing the
    // painter.
    if (!hasCommandOpIcon(index) || rect.isEmpty())
        return;
    // The glyph is a square on the shorter side. A 57 by 18 rectangle gives a side of 18 and a
    // scale of 0.375, and the square's left edge is moved to 28.5 - 9 = 19.5.
    const qreal side = std::min(rect.width(), rect.height());
    const qreal scale = side / 48.0;
    // save and restore undo the antialiasing, translation and scale once the glyph is drawn.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(scale, scale);
    Glyph g{painter, scale};
    drawGlyph(g, index);
    painter.restore();
}

QPixmap commandOpPixmap(int index, const QSize &size, qreal devicePixelRatio)
{
    // The pixmap's device size is the logical size times the ratio, while drawing uses logical
    // coordinates. At size 24 and ratio 2, the buffer is 48 by 48 and the glyph scale is 0.5. The
    // minimum pen is then 2.6 units, which covers about 2.6 physical pixels.
    QPixmap pm(size * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    // Filling the pixmap first makes the area around the glyph transparent; an unknown index
    // leaves the whole pixmap transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paintCommandOp(p, index, QRectF(QPointF(0, 0), QSizeF(size)));
    return pm;
}

QIcon commandOpIcon(int index)
{
    QIcon icon;
    // Each size is rendered at ratio 1. An unknown index still yields an icon, made of transparent
    // pixmaps.
    for (int s : {16, 18, 24, 32, 48})
        icon.addPixmap(commandOpPixmap(index, QSize(s, s)));
    return icon;
}

QColor hoverTintColor()
{
    return QColor(255, 255, 128);
}

void paintHoverTint(QPainter &painter, const QRectF &rect)
{
    painter.save();
    const QPaintEngine *engine = painter.paintEngine();
    // The paint engine can be missing, so it is checked before asking for raster operations.
    if (engine && engine->hasFeature(QPaintEngine::RasterOpModes))
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    else
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    // With the bitwise AND, a blue channel of 201 becomes 201 & 128 = 128. With multiply, it
    // becomes about 201 * 128 / 255 = 101. In both cases red and green pass through unchanged.
    painter.fillRect(rect, hoverTintColor());
    painter.restore();
}

HoverTint::HoverTint(QWidget *container) : QWidget(container)
{
    // Mouse events pass through the tint to the button underneath, so hovering and clicking still
    // reach the button.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt does not clear the widget's background first, so the tint combines with what is already
    // painted beneath it.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The tint starts hidden and stays that way until showOver places it.
    hide();
}

void HoverTint::showOver(const QWidget *button)
{
    // The tint needs a parent to position itself in, and mapTo expects that parent to be an
    // ancestor of the button.
    if (!button || !parentWidget())
        return;
    const QPoint topLeft = button->mapTo(parentWidget(), QPoint(0, 0));
    setGeometry(QRect(topLeft, button->size()));
    show();
    // raise keeps the tint above the button if they are siblings in the same container.
    raise();
}

void HoverTint::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintHoverTint(p, rect());
}

} // namespace addressbook::icons
