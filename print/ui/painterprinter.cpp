#include "print/ui/painterprinter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>

namespace print::ui {

PainterPrinter::PainterPrinter(QPainter &painter, double pixelsPerMm)
    : painter_(painter)
    , scale_(pixelsPerMm)
{
}

bool PainterPrinter::beginDocument(const PageSetup &setup)
{
    if (!setup.paperMm.isEmpty())
        printable_ = setup.landscape ? setup.paperMm.transposed() : setup.paperMm;
    return true;
}

void PainterPrinter::printText(const QString &text, bool endLine)
{
    QFont f(font_);
    // Points to pixels at this scale.
    f.setPixelSize(qMax(1, qRound((size_ > 0 ? size_ : 10) * 25.4 / 72 * scale_)));
    const QFontMetricsF fm(f);
    if (!text.isEmpty()) {
        painter_.save();
        painter_.setFont(f);
        painter_.setPen(Qt::black);
        painter_.drawText(QPointF(x_ * scale_, y_ * scale_ + fm.ascent()), text);
        painter_.restore();
    }
    // Positions move by the same size-exact measure as on paper.
    moveAfter(metrics(), text, endLine);
}

void PainterPrinter::applyPen()
{
    QPen pen(Qt::black);
    pen.setStyle(style_ == LineStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
}

void PainterPrinter::drawLine(QPointF from, QPointF to)
{
    painter_.save();
    applyPen();
    painter_.drawLine(from * scale_, to * scale_);
    painter_.restore();
}

void PainterPrinter::drawRect(QPointF a, QPointF b)
{
    painter_.save();
    applyPen();
    painter_.drawRect(QRectF(a * scale_, b * scale_).normalized());
    painter_.restore();
}

void PainterPrinter::drawGlyphRun(const QGlyphRun &run)
{
    // The run is in millimetres: the same glyphs at the device's size and positions, so the
    // output device gets real text (a PDF keeps it searchable) rather than scaled outlines.
    QGlyphRun scaled = run;
    QRawFont font = run.rawFont();
    font.setPixelSize(font.pixelSize() * scale_);
    scaled.setRawFont(font);
    QVector<QPointF> positions = run.positions();
    for (QPointF &p : positions)
        p *= scale_;
    scaled.setPositions(positions);
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setPen(Qt::black);
    painter_.drawGlyphRun(QPointF(0, 0), scaled);
    painter_.restore();
}

} // namespace print::ui
