#pragma once
// What label, list, sheet and postcard printing need of a printer. Every coordinate is in
// millimetres from the top-left corner of the printable area; font sizes are points and may be
// fractional. The real back ends (a CUPS printer through Qt Print Support, a PDF file with zero
// margins) and the recording double used by the layout tests all stand behind this interface, so
// a preview draws exactly what prints.
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

class QGlyphRun;
class QWidget;

namespace print {

// The page a job is set up with. An empty paper size means the printer's own paper (labels take
// whatever sheet is loaded); the A4 list and sheet ask for A4; postcards and envelopes give their
// size in millimetres.
struct PageSetup
{
    QSizeF paperMm;
    bool landscape = false;
    QString documentName;
};

class Printer
{
public:
    enum class LineStyle { Solid, Dotted };

    virtual ~Printer() = default;

    // Starts a job. False when it cannot start (no such printer, an output file that cannot be
    // written); errorText() then says why in Japanese.
    virtual bool beginDocument(const PageSetup &setup) = 0;
    // Width and height of the printable area, in millimetres.
    virtual QSizeF printableSize() const = 0;

    virtual void setFontName(const QString &name) = 0;
    virtual QString fontName() const = 0;
    virtual void setFontSize(double points) = 0;
    virtual double fontSize() const = 0;

    virtual double currentX() const = 0;
    virtual double currentY() const = 0;
    virtual void setCurrentX(double mm) = 0;
    virtual void setCurrentY(double mm) = 0;

    // Draws text in the current font with the top of its line at the current y, starting at the
    // current x. With endLine false x moves right by the text's width; with endLine true x returns
    // to 0 and y moves down by one line height of the current font. An empty text with endLine
    // only moves y down.
    virtual void printText(const QString &text, bool endLine) = 0;

    virtual void setLineStyle(LineStyle style) = 0;
    virtual void drawLine(QPointF from, QPointF to) = 0;
    virtual void drawRect(QPointF corner1, QPointF corner2) = 0;

    // Draws shaped glyphs as they stand: the run's raw font has its pixel size in millimetres and
    // its positions are millimetres on the page (vertical writing draws through this).
    virtual void drawGlyphRun(const QGlyphRun &run) = 0;

    // Ends the page; later output goes on a new one.
    virtual void newPage() = 0;
    // Completes the job and sends it. A job with no output prints no page. False when the job
    // could not be completed; errorText() says why.
    virtual bool endDocument() = 0;

    virtual QString errorText() const = 0;
};

// The machine's printers: their list, the current one, their properties, and a job's printer for
// a queue or a PDF file.
class PrinterSystem
{
public:
    virtual ~PrinterSystem() = default;

    // The device names of the installed printers, in the platform's order.
    virtual QStringList printerNames() const = 0;
    // The current printer's device name (at first the system's default; empty when there is none).
    virtual QString currentPrinter() const = 0;
    // Makes a listed printer current for the rest of the run; an unlisted name changes nothing.
    virtual void setCurrentPrinter(const QString &name) = 0;
    // Opens the printer's own properties, modal to `parent`. What the user sets there holds for
    // the jobs of this run on that printer.
    virtual void showProperties(const QString &name, QWidget *parent) = 0;

    // A printer for a job on the named queue; its beginDocument fails when there is no such queue.
    virtual std::unique_ptr<Printer> makePrinter(const QString &name) = 0;
    // A printer writing a PDF file with zero margins, so its coordinates are the paper's. The file
    // appears only when the job has output.
    virtual std::unique_ptr<Printer> makePdfPrinter(const QString &path) = 0;
};

} // namespace print
