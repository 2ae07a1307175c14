/*
 * Prints address labels on a sheet of columns by rows: one record at one position or at every
 * position, or the marked entries as a run that moves across each row and onto new pages. Geometry
 * comes from the settings. LabelCursor holds the 1-based column and row at which RenderLabel
 * draws, and which it advances. PrintLabels asks for a position or lets the chooser pick the
 * start, previews through the same drawing lambda, and runs the job through runJob.
 */
#include "print/labels.h"

#include "platform/prompter.h"
#include "print/textmeasure.h"
#include "store/recordnames.h"
#include "store/textforms.h"

#include <cmath>

namespace print {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Size to print a text row at: reduced in proportion when its width at `measureAt` passes the
// usable width. A label of no usable width keeps the size.
bool reducedSize(const LabelGeometry &g, double measureAt, double base, const QString &text, double *size)
{
    // Returns false, leaving the size as it is, when there is no usable width or the text fits.
    // Otherwise it scales `base` by room over width. Example: text 80 mm wide at 10 points in 60
    // mm of room gives 7.5.
    const double room = g.textWidth();
    if (room <= 0)
        return false;
    const double width = MeasureText(g.fontName, measureAt, text).width();
    if (width <= room)
        return false;
    *size = base * room / width;
    return true;
}

} // namespace

LabelGeometry labelGeometry(const SettingsRecord &s, const QString &fontName)
{
    LabelGeometry g;
    g.width = store::numberOfText(s.labelWidth);
    g.height = store::numberOfText(s.labelHeight);
    g.columns = roundedNumberOfText(s.columns);
    g.rows = roundedNumberOfText(s.rows);
    g.vertical = store::numberOfText(s.verticalAdjust);
    g.horizontal = store::numberOfText(s.horizontalAdjust);
    g.baseSize = store::numberOfText(s.baseFontSize);
    g.fontName = fontName;
    g.extraField = s.extraLine;
    return g;
}

void LabelCursor::setPosition(int p, int columns)
{
    if (columns <= 0) {
        column = 0;
        row = 1;
        return;
    }
    // Turns a 1-based position, counted along the rows, into a row and column. With 3 columns,
    // position 5 gives row (5 + 2) / 3 = 2 and column 5 − 3 = 2.
    row = (p + columns - 1) / columns;
    column = p - columns * (row - 1);
}

QString extraFieldText(const store::AddressRecord &record, int k)
{
    // 1 to 10 pick Data1 to Data10, 11 and 12 pick the two phones, and any other value gives empty
    // text.
    if (k >= 1 && k <= 10)
        return record[store::Data1 + k - 1];
    if (k == 11)
        return record[store::Phone1];
    if (k == 12)
        return record[store::Phone2];
    return {};
}

void RenderLabel(Printer &printer, const LabelGeometry &g, LabelCursor &cursor, const store::AddressRecord &record,
                 bool advance)
{
    // Advancing steps one column right, wraps to the next row past the last column, and starts a
    // new page at row 1 past the last row.
    if (advance) {
        ++cursor.column;
        if (cursor.column > g.columns) {
            cursor.column = 1;
            ++cursor.row;
        }
        if (cursor.row > g.rows) {
            printer.newPage();
            cursor.column = 1;
            cursor.row = 1;
        }
    }
    const double B = g.baseSize;
    // A label is split into eight text rows. Text starts 5 mm in from the label's corner, shifted
    // by the adjustments.
    const double rowHeight = g.height / 8;
    const double x0 = g.horizontal + (cursor.column - 1) * g.width + 5;
    const double y0 = g.vertical + (cursor.row - 1) * g.height + 5;
    auto place = [&](int textRow) {
        printer.setCurrentX(x0);
        printer.setCurrentY(y0 + textRow * rowHeight);
    };
    printer.setFontSize(B);

    place(0);
    printer.printText(QStringLiteral("〒") + record[store::PostalCode], true);

    // A row that fits keeps the size an earlier row of this label set.
    for (int i = 1; i <= 3; ++i) {
        // Rows 1 to 3 take the three consecutive fields that start at Address1.
        const QString &text = record[store::Address1 + i - 1];
        place(i);
        double size = 0;
        if (reducedSize(g, B, B, text, &size))
            printer.setFontSize(size);
        printer.printText(text, true);
    }

    // The first name is set at 1.3 times the base size, rounded down (10 gives 13), then reduced
    // if it does not fit.
    const double S = std::floor(B * 1.3);
    printer.setFontSize(S);
    place(4);
    double size = 0;
    if (reducedSize(g, S, S, record[store::Name1], &size))
        printer.setFontSize(size);
    printer.printText(record[store::Name1], false);
    // The honorific returns to at most the base size and sits 0.5 mm lower.
    if (printer.fontSize() > B)
        printer.setFontSize(B);
    printer.setCurrentY(printer.currentY() + 0.5);
    printer.printText(QStringLiteral(" ") + record.honorific1, false);

    if (!record[store::Name2].isEmpty()) {
        const QString text = record[store::Name2] + QStringLiteral(" ") + record.honorific2;
        const double w = MeasureText(g.fontName, printer.fontSize(), text).width();
        if (g.textWidth() > 0 && w > g.textWidth())
            printer.setFontSize(std::floor(B) * g.textWidth() / w);
        // The second name line is placed its measured width to the left of where the honorific
        // ended, but never left of the text origin.
        printer.setCurrentX(std::max(printer.currentX() - w, x0));
        printer.setCurrentY(y0 + 5 * rowHeight);
        printer.printText(text, true);
    }

    // Zero or below means no extra row.
    if (g.extraField > 0) {
        printer.setFontSize(B);
        place(6);
        printer.printText(extraFieldText(record, g.extraField), true);
    }
}

void renderLabelRun(Printer &printer, const LabelGeometry &g, int count,
                    const std::function<store::AddressRecord(int)> &record, int startPosition)
{
    LabelCursor cursor;
    // Positions below 1 start at 1. Example: start 4 with 3 columns gives row 2, column 1, which
    // is set back to column 0 below.
    cursor.setPosition(std::max(startPosition, 1), g.columns);
    --cursor.column; // the first label advances onto the start position
    for (int i = 0; i < count; ++i)
        RenderLabel(printer, g, cursor, record(i), true);
}

void renderLabelSheet(Printer &printer, const LabelGeometry &g, const store::AddressRecord &record, int position)
{
    LabelCursor cursor;
    // Position 0 fills every position of the sheet with the one record. Drawing never advances
    // here, so no new page is started.
    const int first = position == 0 ? 1 : position;
    const int last = position == 0 ? g.positions() : position;
    for (int p = first; p <= last; ++p) {
        cursor.setPosition(p, g.columns);
        RenderLabel(printer, g, cursor, record, false);
    }
}

PositionAnswer parsePositionAnswer(const QString &answer, int positions, int *position)
{
    // Full-width digits are made half-width first. A negative number asks again; 0 or a number
    // past the last position prints the whole sheet.
    const int n = roundedNumberOfText(store::toHalfWidth(answer));
    if (n < 0)
        return PositionAnswer::Negative;
    if (n == 0 || n > positions) {
        *position = 0;
        return PositionAnswer::Sheet;
    }
    *position = n;
    return PositionAnswer::One;
}

QStringList markedEntries(const QStringList &list, qsizetype count)
{
    QStringList entries;
    // Only the first `count` items are looked at, and only those starting with the checked mark
    // are kept.
    for (qsizetype i = 0; i < count && i < list.size(); ++i)
        if (list[i].startsWith(store::kChecked))
            entries.push_back(list[i]);
    return entries;
}

bool runJob(Printer &printer, const PageSetup &page, const std::function<void(Printer &)> &draw)
{
    // Nothing is drawn when the document cannot begin; otherwise the result is whether the
    // document ended well.
    if (!printer.beginDocument(page))
        return false;
    draw(printer);
    return printer.endDocument();
}

bool PrintLabels(PrintContext &context, const QString &mode, QString *errorText)
{
    context.source.refresh();
    const LabelGeometry g = labelGeometry(context.settings, context.fontName);
    PageSetup page;
    page.documentName = QStringLiteral("宛名ラベル");
    auto setUp = [&g](Printer &p) {
        p.setFontName(g.fontName);
        p.setFontSize(g.baseSize);
    };
    // Copies the printer's message when one is asked for, and always yields false for the failure
    // paths.
    auto report = [&](Printer &p) {
        if (errorText)
            *errorText = p.errorText();
        return false;
    };

    if (mode == QLatin1String("0")) {
        int position = 0;
        for (;;) {
            const std::optional<QString> answer =
                context.prompter.input(context.caption,
                                       QStringLiteral("何枚目のラベルに印刷しますか？") + kCrLf + kCrLf +
                                           QStringLiteral("[0]を入力するとシートすべてを同じデータで印刷します"),
                                       QStringLiteral("1"));
            // Cancelling or giving an empty answer ends without printing.
            if (!answer || answer->isEmpty())
                return false;
            if (parsePositionAnswer(*answer, g.positions(), &position) != PositionAnswer::Negative)
                break;
            context.prompter.warn(context.caption,
                                  QStringLiteral("ラベルの位置は0から%1までの数で入力して下さい。").arg(g.positions()));
        }
        const store::AddressRecord record = context.source.editorRecord();
        PrintRequest request;
        request.page = page;
        request.preview = [&](Printer &p, int) {
            setUp(p);
            renderLabelSheet(p, g, record, position);
        };
        const PrinterChoice choice = context.chooser.ChoosePrinter(request);
        if (!choice)
            return false;
        if (!runJob(*choice.printer, page, [&](Printer &p) {
                setUp(p);
                renderLabelSheet(p, g, record, position);
            }))
            return report(*choice.printer);
        return true;
    }

    // Run mode: every marked entry of the list shown, in its order.
    auto marked = [&context] { return markedEntries(context.source.shownList(), context.source.fileList().size()); };
    // labelPositions lets the chooser offer a start position. The preview receives it as `start`,
    // and the job uses choice.startPosition.
    PrintRequest request;
    request.page = page;
    request.labelPositions = g.positions();
    request.preview = [&](Printer &p, int start) {
        // The list is taken anew inside each drawing. The preview reads the entries and the job
        // opens them.
        const QStringList entries = marked();
        setUp(p);
        renderLabelRun(
            p, g, int(entries.size()), [&](int i) { return context.source.readEntry(entries[i]); }, start);
    };
    const PrinterChoice choice = context.chooser.ChoosePrinter(request);
    if (!choice)
        return false;
    context.source.setBusy(true);
    const bool ok = runJob(*choice.printer, page, [&](Printer &p) {
        const QStringList entries = marked();
        setUp(p);
        renderLabelRun(
            p, g, int(entries.size()), [&](int i) { return context.source.openEntry(entries[i]); },
            choice.startPosition);
    });
    context.source.setBusy(false);
    return ok ? true : report(*choice.printer);
}

} // namespace print
