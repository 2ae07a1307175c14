#pragma once
// A printer that records every drawing call with its position, for layout tests. Text width is
// measured with the same font metrics the real back ends use, scaled to millimetres, so x moves
// as it does on paper; line height likewise.
#include "print/printerposition.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QVector>

namespace print::testing {

struct RecordedItem
{
    enum class Kind { Text, Line, Rect, Glyphs, NewPage } kind;
    QString text;          // Text
    QString font;          // Text, Glyphs (family)
    double size = 0;       // points for Text; pixel size in mm for Glyphs
    double x = 0, y = 0;   // Text: top-left of the text; Line/Rect: first point
    double x2 = 0, y2 = 0; // Line/Rect: second point
    Printer::LineStyle style = Printer::LineStyle::Solid;
    QVector<quint32> glyphs;      // Glyphs
    QVector<QPointF> positions;   // Glyphs, in mm
    int page = 0;
};

class RecordingPrinter : public PrinterWithPosition
{
public:
    QVector<RecordedItem> items;
    PageSetup setup;
    bool begun = false, ended = false;
    QSizeF printable{210, 297};
    int page = 0;

    bool beginDocument(const PageSetup &s) override
    {
        setup = s;
        begun = true;
        if (!s.paperMm.isEmpty())
            printable = s.landscape ? s.paperMm.transposed() : s.paperMm;
        return true;
    }
    QSizeF printableSize() const override { return printable; }

    void printText(const QString &text, bool endLine) override
    {
        QFont f(font_);
        f.setPointSizeF(size_ > 0 ? size_ : 10);
        QFontMetricsF fm(f);
        // The metrics are in pixels at the font's resolution.
        const double mmPerUnit = 25.4 / fm.fontDpi();
        if (!text.isEmpty()) {
            RecordedItem it{RecordedItem::Kind::Text};
            it.text = text;
            it.font = font_;
            it.size = size_;
            it.x = x_;
            it.y = y_;
            it.page = page;
            items.push_back(it);
        }
        if (endLine) {
            x_ = 0;
            y_ += fm.height() * mmPerUnit;
        } else {
            x_ += fm.horizontalAdvance(text) * mmPerUnit;
        }
    }
    void setLineStyle(LineStyle style) override { style_ = style; }
    void drawLine(QPointF a, QPointF b) override { push(RecordedItem::Kind::Line, a, b); }
    void drawRect(QPointF a, QPointF b) override { push(RecordedItem::Kind::Rect, a, b); }
    void drawGlyphRun(const QGlyphRun &run) override
    {
        RecordedItem it{RecordedItem::Kind::Glyphs};
        it.font = run.rawFont().familyName();
        it.size = run.rawFont().pixelSize();
        it.glyphs = run.glyphIndexes();
        it.positions = run.positions();
        it.page = page;
        items.push_back(it);
    }
    void newPage() override
    {
        RecordedItem it{RecordedItem::Kind::NewPage};
        it.page = page++;
        items.push_back(it);
    }
    bool endDocument() override
    {
        ended = true;
        return true;
    }
    QString errorText() const override { return {}; }

    QVector<RecordedItem> texts() const
    {
        QVector<RecordedItem> r;
        for (const auto &it : items)
            if (it.kind == RecordedItem::Kind::Text)
                r.push_back(it);
        return r;
    }

private:
    void push(RecordedItem::Kind kind, QPointF a, QPointF b)
    {
        RecordedItem it{kind};
        it.x = a.x();
        it.y = a.y();
        it.x2 = b.x();
        it.y2 = b.y();
        it.style = style_;
        it.page = page;
        items.push_back(it);
    }
    LineStyle style_ = LineStyle::Solid;
};

} // namespace print::testing
