#pragma once
// A printer that records every drawing call with its position, for layout tests. Text width is
// measured with the same font metrics the real back ends use, scaled to millimetres, so x moves
// as it does on paper; line height likewise.
#include "print/printerstate.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QVector>

#include <memory>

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
    QVector<quint32> glyphs;    // Glyphs
    QVector<QPointF> positions; // Glyphs, in mm
    int page = 0;

    bool operator==(const RecordedItem &) const = default;
};

class RecordingPrinter : public PrinterState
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
        // The same measures as the on-screen measure and the real back ends.
        moveAfter(metrics(), text, endLine);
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

// A printer system with a scripted list of printers. Every printer it makes records into one
// RecordingPrinter owned by the system, so a test looks at `job` after the print.
class RecordingPrinterSystem : public PrinterSystem
{
public:
    QStringList names;
    QString current;
    std::vector<QString> propertiesShown; // printer names, in order
    std::vector<QString> made;            // "queue:NAME" or "pdf:PATH", in order
    RecordingPrinter job;

    QStringList printerNames() const override { return names; }
    QString currentPrinter() const override { return current; }
    void setCurrentPrinter(const QString &name) override
    {
        if (names.contains(name))
            current = name;
    }
    void showProperties(const QString &name, QWidget *) override { propertiesShown.push_back(name); }
    std::unique_ptr<Printer> makePrinter(const QString &name) override
    {
        made.push_back(QStringLiteral("queue:") + name);
        return std::make_unique<Forward>(job);
    }
    std::unique_ptr<Printer> makePdfPrinter(const QString &path) override
    {
        made.push_back(QStringLiteral("pdf:") + path);
        return std::make_unique<Forward>(job);
    }

private:
    // Hands every call to the shared recording.
    class Forward : public Printer
    {
    public:
        explicit Forward(RecordingPrinter &to) : to_(to) {}
        bool beginDocument(const PageSetup &s) override { return to_.beginDocument(s); }
        QSizeF printableSize() const override { return to_.printableSize(); }
        void setFontName(const QString &n) override { to_.setFontName(n); }
        QString fontName() const override { return to_.fontName(); }
        void setFontSize(double p) override { to_.setFontSize(p); }
        double fontSize() const override { return to_.fontSize(); }
        double currentX() const override { return to_.currentX(); }
        double currentY() const override { return to_.currentY(); }
        void setCurrentX(double mm) override { to_.setCurrentX(mm); }
        void setCurrentY(double mm) override { to_.setCurrentY(mm); }
        void printText(const QString &t, bool e) override { to_.printText(t, e); }
        void setLineStyle(LineStyle s) override { to_.setLineStyle(s); }
        void drawLine(QPointF a, QPointF b) override { to_.drawLine(a, b); }
        void drawRect(QPointF a, QPointF b) override { to_.drawRect(a, b); }
        void drawGlyphRun(const QGlyphRun &r) override { to_.drawGlyphRun(r); }
        void newPage() override { to_.newPage(); }
        bool endDocument() override { return to_.endDocument(); }
        QString errorText() const override { return to_.errorText(); }

    private:
        RecordingPrinter &to_;
    };
};

} // namespace print::testing
