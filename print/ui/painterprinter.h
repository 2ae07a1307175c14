#pragma once
// A Printer that paints on a QPainter at a given scale: the address printer's preview draws the
// card through it with the same layout code that prints. Millimetres on the page become
// pixels at pixelsPerMm, from the painter's current origin.
#include "print/printerstate.h"

#include <QPainter>

namespace print::ui {

class PainterPrinter : public PrinterState
{
public:
    PainterPrinter(QPainter &painter, double pixelsPerMm);

    bool beginDocument(const PageSetup &setup) override;
    QSizeF printableSize() const override { return printable_; }
    void printText(const QString &text, bool endLine) override;
    void setLineStyle(LineStyle style) override { style_ = style; }
    void drawLine(QPointF from, QPointF to) override;
    void drawRect(QPointF corner1, QPointF corner2) override;
    void drawGlyphRun(const QGlyphRun &run) override;
    void newPage() override {}
    bool endDocument() override { return true; }
    QString errorText() const override { return {}; }

private:
    void applyPen();

    QPainter &painter_;
    double scale_;
    QSizeF printable_{210, 297};
    LineStyle style_ = LineStyle::Solid;
};

} // namespace print::ui
