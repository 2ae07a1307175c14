#pragma once
// The real printers: any CUPS queue through Qt Print Support, a PDF file with zero margins, the
// printer a print preview hands out, and a painter of the caller's (the address printer's live
// preview on a widget or an image). One painter-based printer serves them all, so a preview draws
// exactly what prints.
#include "print/printerstate.h"

#include <QHash>
#include <QPainter>
#include <QSaveFile>

#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

namespace print {

class PaintedPrinter : public PrinterState
{
public:
    // A job on a queue or on the printer of a preview (not owned; it must outlive the job). With
    // paperOrigin the coordinates are the paper's, as in a PDF file (a preview of PDF output).
    explicit PaintedPrinter(QPrinter *printer, bool paperOrigin = false);
    // A job written to a PDF file.
    explicit PaintedPrinter(const QString &pdfPath);
    // A job painted by the caller's active painter (a widget's or an image's): millimetres become
    // pixels at pixelsPerMm from the painter's current origin, the page is the setup's paper, and
    // pages are not turned. The painter's state is as before once the job ends.
    PaintedPrinter(QPainter &painter, double pixelsPerMm);
    // A job on a queue that is not installed: beginDocument fails naming it.
    static std::unique_ptr<PaintedPrinter> missingQueue(const QString &name);
    ~PaintedPrinter() override;

    bool beginDocument(const PageSetup &setup) override;
    QSizeF printableSize() const override { return printable_; }
    void printText(const QString &text, bool endLine) override;
    void setLineStyle(LineStyle style) override { style_ = style; }
    void drawLine(QPointF from, QPointF to) override;
    void drawRect(QPointF corner1, QPointF corner2) override;
    void drawGlyphRun(const QGlyphRun &run) override;
    void newPage() override;
    bool endDocument() override;
    QString errorText() const override { return error_; }

private:
    PaintedPrinter() = default;
    // Starts the painter at the first output (a job without output prints nothing) and turns the
    // pages asked for since.
    bool ensurePainting();
    double px(double mm) const { return mm * dpi_ / 25.4; }
    QPen pen() const;
    // The text font on the device: a printer's or a PDF file's points follow its resolution; a
    // caller's device (an image's are the screen's dots per inch) gets the size in its pixels.
    QFont deviceFont() const;

    QPrinter *printer_ = nullptr;
    bool paperOrigin_ = false;
    std::unique_ptr<QPrinter> ownedPrinter_;
    QString pdfPath_;
    std::unique_ptr<QSaveFile> pdfFile_;
    std::unique_ptr<QPdfWriter> pdf_;
    QPagedPaintDevice *device_ = nullptr;
    QPainter ownPainter_;
    QPainter *painter_ = &ownPainter_;
    bool callersPainter_ = false;
    bool begun_ = false;
    bool painting_ = false;
    bool hadOutput_ = false;
    bool failed_ = false;
    int pendingPages_ = 0;
    double dpi_ = 1200;
    QSizeF printable_{210, 297};
    LineStyle style_ = LineStyle::Solid;
    QString error_;
};

// The machine's CUPS printers through Qt Print Support. Each queue keeps one QPrinter for the
// run, so what its properties dialog sets holds for the later jobs on it.
class QtPrinterSystem : public PrinterSystem
{
public:
    QtPrinterSystem();
    ~QtPrinterSystem() override;
    QStringList printerNames() const override;
    // The system's default printer until one is chosen; asked for at the first use, since the
    // printing system's plug-in takes a while to load and start-up has no use for it.
    QString currentPrinter() const override;
    void setCurrentPrinter(const QString &name) override;
    void showProperties(const QString &name, QWidget *parent) override;
    std::unique_ptr<Printer> makePrinter(const QString &name) override;
    std::unique_ptr<Printer> makePdfPrinter(const QString &path) override;

private:
    QPrinter *queue(const QString &name);
    mutable std::optional<QString> current_;
    QHash<QString, QPrinter *> queues_;
};

} // namespace print
