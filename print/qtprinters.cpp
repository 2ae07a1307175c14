#include "print/qtprinters.h"

#include "print/textmeasure.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRawFont>

#include <dlfcn.h>

namespace print {

namespace {
// Thin enough for dotted rules to read as dots, thick enough to show on any printer.
constexpr double kLineWidthMm = 0.15;
constexpr int kPdfDpi = 1200;

// Qt hands a finished job to CUPS at the painter's end and drops CUPS's answer: a queue that
// rejects jobs, a stopped scheduler or a refused request would pass for a printed job. CUPS
// keeps the status of the thread's last request, so the answer is asked for there, through
// the library Qt's print support has loaded (nothing is asked when it is not loaded).
class CupsAnswer
{
public:
    CupsAnswer()
    {
        void *cups = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD);
        if (!cups)
            return;
        lastError_ = reinterpret_cast<int (*)()>(::dlsym(cups, "cupsLastError"));
        setError_ = reinterpret_cast<void (*)(int, const char *, int)>(::dlsym(cups, "_cupsSetError"));
        ::dlclose(cups); // still loaded by Qt's plug-in
        if (lastError_)
            before_ = lastError_();
        if (setError_)
            setError_(0, nullptr, 0); // the status of a request that went well
    }
    // Whether a request since the construction was refused (IPP status 0x0400 and above).
    bool refused() const
    {
        if (!lastError_)
            return false;
        const int now = lastError_();
        return now >= kFirstIppError && (setError_ || now != before_);
    }

private:
    static constexpr int kFirstIppError = 0x0400;
    int (*lastError_)() = nullptr;
    void (*setError_)(int, const char *, int) = nullptr;
    int before_ = 0;
};
} // namespace

PaintedPrinter::PaintedPrinter(QPrinter *printer, bool paperOrigin)
    : printer_(printer), paperOrigin_(paperOrigin), device_(printer)
{
}

PaintedPrinter::PaintedPrinter(const QString &pdfPath) : pdfPath_(pdfPath) {}

PaintedPrinter::PaintedPrinter(QPainter &painter, double pixelsPerMm)
    : painter_(&painter), callersPainter_(true), dpi_(pixelsPerMm * 25.4)
{
}

std::unique_ptr<PaintedPrinter> PaintedPrinter::missingQueue(const QString &name)
{
    std::unique_ptr<PaintedPrinter> p(new PaintedPrinter);
    p->failed_ = true;
    p->error_ = QStringLiteral("プリンタ「%1」が見つかりません。").arg(name);
    return p;
}

PaintedPrinter::~PaintedPrinter()
{
    if (callersPainter_ && painting_)
        painter_->restore();
    else if (painting_)
        painter_->end();
    if (pdfFile_)
        pdfFile_->cancelWriting();
}

bool PaintedPrinter::beginDocument(const PageSetup &setup)
{
    if (failed_)
        return false;
    begun_ = true;
    const QPageLayout::Orientation orientation = setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (callersPainter_) {
        if (!setup.paperMm.isEmpty())
            printable_ = setup.landscape ? setup.paperMm.transposed() : setup.paperMm;
        return painter_->isActive();
    }
    if (!pdfPath_.isEmpty()) {
        pdfFile_ = std::make_unique<QSaveFile>(pdfPath_);
        if (QFileInfo(pdfPath_).isDir() || !pdfFile_->open(QIODevice::WriteOnly)) {
            error_ = QStringLiteral("PDFファイル「%1」に書き込めません。").arg(QDir::toNativeSeparators(pdfPath_));
            failed_ = true;
            return false;
        }
        pdf_ = std::make_unique<QPdfWriter>(pdfFile_.get());
        pdf_->setResolution(kPdfDpi);
        pdf_->setCreator(QStringLiteral("Marbello"));
        pdf_->setTitle(setup.documentName);
        const QPageSize size =
            setup.paperMm.isEmpty() ? QPageSize(QPageSize::A4) : QPageSize(setup.paperMm, QPageSize::Millimeter);
        pdf_->setPageLayout(QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        device_ = pdf_.get();
        dpi_ = kPdfDpi;
        printable_ = pdf_->pageLayout().fullRect(QPageLayout::Millimeter).size();
        return true;
    }
    if (!printer_)
        return false;
    if (!setup.paperMm.isEmpty())
        printer_->setPageSize(QPageSize(setup.paperMm, QPageSize::Millimeter));
    printer_->setPageOrientation(orientation);
    if (paperOrigin_) {
        printer_->setFullPage(true);
        printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    } else {
        printer_->setFullPage(false); // the origin is the printable area's corner
    }
    printer_->setDocName(setup.documentName);
    printer_->setCopyCount(1);
    if (!printer_->isValid()) {
        error_ = QStringLiteral("プリンタ「%1」に印刷できません。").arg(printer_->printerName());
        failed_ = true;
        return false;
    }
    dpi_ = printer_->resolution();
    printable_ = paperOrigin_ ? printer_->pageLayout().fullRect(QPageLayout::Millimeter).size()
                              : printer_->pageLayout().paintRect(QPageLayout::Millimeter).size();
    return true;
}

bool PaintedPrinter::ensurePainting()
{
    if (callersPainter_) {
        if (!begun_ || !painter_->isActive())
            return false;
        if (!painting_) {
            painter_->save();
            painting_ = true;
        }
        return true;
    }
    if (failed_ || !begun_ || !device_)
        return false;
    if (!painting_) {
        if (!painter_->begin(device_)) {
            error_ =
                printer_
                    ? QStringLiteral("プリンタ「%1」に印刷できません。").arg(printer_->printerName())
                    : QStringLiteral("PDFファイル「%1」に書き込めません。").arg(QDir::toNativeSeparators(pdfPath_));
            failed_ = true;
            return false;
        }
        painting_ = true;
        hadOutput_ = true;
        painter_->setRenderHint(QPainter::Antialiasing, true);
    }
    for (; pendingPages_ > 0; --pendingPages_)
        device_->newPage();
    return true;
}

QPen PaintedPrinter::pen() const
{
    QPen p(Qt::black);
    p.setWidthF(px(kLineWidthMm));
    p.setStyle(style_ == LineStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
    return p;
}

QFont PaintedPrinter::deviceFont() const
{
    QFont f = printFont(font_, size_);
    if (callersPainter_)
        f.setPixelSize(std::max(1, qRound((size_ > 0 ? size_ : 1) * dpi_ / 72)));
    return f;
}

void PaintedPrinter::printText(const QString &text, bool endLine)
{
    // Positions follow the size-exact measure, so the layout's sums hold on paper; the glyphs
    // within one text are set by the device.
    const MmMetrics m = metrics();
    if (!text.isEmpty() && ensurePainting()) {
        painter_->setFont(deviceFont());
        painter_->setPen(Qt::black);
        painter_->drawText(QPointF(px(x_), px(y_ + m.ascent())), text);
    }
    moveAfter(m, text, endLine);
}

void PaintedPrinter::drawLine(QPointF from, QPointF to)
{
    if (!ensurePainting())
        return;
    painter_->setPen(pen());
    painter_->drawLine(QPointF(px(from.x()), px(from.y())), QPointF(px(to.x()), px(to.y())));
}

void PaintedPrinter::drawRect(QPointF corner1, QPointF corner2)
{
    if (!ensurePainting())
        return;
    painter_->setPen(pen());
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(
        QRectF(QPointF(px(corner1.x()), px(corner1.y())), QPointF(px(corner2.x()), px(corner2.y()))).normalized());
}

void PaintedPrinter::drawGlyphRun(const QGlyphRun &run)
{
    if (!ensurePainting())
        return;
    // The run is in millimetres: the same glyphs at the device's size and positions, so the device
    // gets real text at its own resolution (a PDF keeps it searchable, a preview image its hinting)
    // rather than outlines scaled by the painter.
    QGlyphRun scaled = run;
    QRawFont font = run.rawFont();
    font.setPixelSize(px(font.pixelSize()));
    scaled.setRawFont(font);
    QVector<QPointF> positions = run.positions();
    for (QPointF &p : positions)
        p = QPointF(px(p.x()), px(p.y()));
    scaled.setPositions(positions);
    painter_->save();
    painter_->setPen(Qt::black);
    painter_->drawGlyphRun(QPointF(0, 0), scaled);
    painter_->restore();
}

void PaintedPrinter::newPage()
{
    // Turned at the next output, so a job ending on a new page prints no empty sheet.
    ++pendingPages_;
}

bool PaintedPrinter::endDocument()
{
    if (!begun_)
        return !failed_;
    begun_ = false;
    pendingPages_ = 0;
    if (callersPainter_) {
        if (painting_)
            painter_->restore();
        painting_ = false;
        return true;
    }
    if (painting_) {
        painting_ = false;
        const bool toQueue = printer_ && printer_->outputFormat() == QPrinter::NativeFormat;
        std::optional<CupsAnswer> answer;
        if (toQueue)
            answer.emplace();
        if (!painter_->end() && !failed_) {
            failed_ = true;
            error_ = QStringLiteral("印刷を完了できませんでした。");
        }
        if (answer && answer->refused() && !failed_) {
            failed_ = true;
            error_ = QStringLiteral("プリンタ「%1」に印刷できませんでした。").arg(printer_->printerName());
        }
    }
    if (pdfFile_) {
        // Without output there is no page, and so no file.
        const bool hadOutput = pdf_ && !failed_ && hadOutput_;
        pdf_.reset();
        if (hadOutput) {
            if (!pdfFile_->commit()) {
                failed_ = true;
                error_ = QStringLiteral("PDFファイル「%1」に書き込めません。").arg(QDir::toNativeSeparators(pdfPath_));
            }
        } else {
            pdfFile_->cancelWriting();
        }
        pdfFile_.reset();
    }
    if (printer_ && printer_->printerState() == QPrinter::Error && !failed_) {
        failed_ = true;
        error_ = QStringLiteral("プリンタ「%1」に印刷できませんでした。").arg(printer_->printerName());
    }
    return !failed_;
}

// --- QtPrinterSystem -----------------------------------------------------------------------

QtPrinterSystem::QtPrinterSystem() = default;

QString QtPrinterSystem::currentPrinter() const
{
    if (!current_)
        current_ = QPrinterInfo::defaultPrinterName();
    return *current_;
}

QtPrinterSystem::~QtPrinterSystem()
{
    qDeleteAll(queues_);
}

QStringList QtPrinterSystem::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

void QtPrinterSystem::setCurrentPrinter(const QString &name)
{
    if (printerNames().contains(name))
        current_ = name;
}

QPrinter *QtPrinterSystem::queue(const QString &name)
{
    QPrinter *&p = queues_[name];
    if (!p) {
        p = new QPrinter(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
        p->setFullPage(false);
    }
    return p;
}

void QtPrinterSystem::showProperties(const QString &name, QWidget *parent)
{
    if (QPrinterInfo::printerInfo(name).isNull())
        return;
    QPrintDialog dialog(queue(name), parent);
    dialog.setWindowTitle(name);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.exec();
}

std::unique_ptr<Printer> QtPrinterSystem::makePrinter(const QString &name)
{
    if (QPrinterInfo::printerInfo(name).isNull())
        return PaintedPrinter::missingQueue(name);
    return std::make_unique<PaintedPrinter>(queue(name));
}

std::unique_ptr<Printer> QtPrinterSystem::makePdfPrinter(const QString &path)
{
    return std::make_unique<PaintedPrinter>(path);
}

} // namespace print
