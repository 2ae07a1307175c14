/*
 * Prints entries on A4: a paged list of the marked entries, or a one-page sheet of the editor's
 * entry. The render functions place text by moving the printer's current position in millimetres
 * and changing font sizes, and the Page helper draws rules and boxes between the left margin and
 * the printable right edge. PrintDataList and PrintDataSheet build the settings, hand the chooser
 * a preview that uses the same drawing lambda, and then run the job on the chosen printer.
 */
#include "print/dataprint.h"

#include "print/textmeasure.h"
#include "store/recordnames.h"
#include "store/textforms.h"

#include <cmath>

namespace print {

namespace {

const QString kBlank = QStringLiteral(" ");
const QString kCut = QStringLiteral("　　　～以下略～　　　");

// Tab stops every eight widths of a digit at the current size, from where the text starts.
void printWithTabStops(Printer &p, const QString &text, bool endLine)
{
    // A stop is eight digit widths at the printer's current font and size, counted from the x
    // where the text begins. When that width is zero, tabs have no effect and the parts follow one
    // another.
    const double stop = MeasureText(p.fontName(), p.fontSize(), QStringLiteral("00000000")).width();
    const double start = p.currentX();
    const QStringList parts = text.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Each part after the first moves to the next stop strictly beyond the current offset.
        // With a stop of 20, an offset of 25 goes to 40, and an offset of exactly 20 also goes to
        // 40; the 1e-9 keeps a rounding error just under a whole stop from counting as the stop
        // before.
        if (i > 0 && stop > 0)
            p.setCurrentX(start + (std::floor((p.currentX() - start) / stop + 1e-9) + 1) * stop);
        p.printText(parts[i], endLine && i == parts.size() - 1);
    }
}

// Holds references to a printer and to the settings, so it must not outlive either. The right edge
// sits 0.1 mm inside the printable width.
class Page
{
public:
    Page(Printer &p, const DataPrintSettings &s) : p_(p), s_(s), right_(p.printableSize().width() - 0.1) {}
    void rule(Printer::LineStyle style)
    {
        p_.setLineStyle(style);
        p_.drawLine(QPointF(s_.left, p_.currentY()), QPointF(right_, p_.currentY()));
    }
    void box(double top, double bottom)
    {
        p_.setLineStyle(Printer::LineStyle::Solid);
        p_.drawRect(QPointF(s_.left, top), QPointF(right_, bottom));
    }
    void emptyLine() { p_.printText(QString(), true); }
    void down(double mm) { p_.setCurrentY(p_.currentY() + mm); }
    void at(double x) { p_.setCurrentX(x); }

private:
    Printer &p_;
    const DataPrintSettings &s_;
    double right_;
};

// Each list page starts at the top margin with a blank line. Two tab stops from 1 mm inside the
// margin then place the group name and page number. A solid rule with 1 mm below it follows when
// frames are on, and a blank line ends the header.
void listHeader(Printer &p, const DataPrintSettings &s, const QString &groupName, int pageNumber)
{
    Page page(p, s);
    p.setCurrentY(s.top);
    p.setFontSize(10);
    page.emptyLine();
    page.at(s.left + 1);
    printWithTabStops(p,
                      QStringLiteral("\t\t") + groupName + QStringLiteral("     (") + QString::number(pageNumber) +
                          QStringLiteral(")ページ"),
                      true);
    page.emptyLine();
    if (s.frames) {
        page.rule(Printer::LineStyle::Solid);
        page.down(1);
    }
    page.emptyLine();
}

} // namespace

DataPrintSettings dataPrintSettings(const SettingsRecord &settings, const QString &fontName)
{
    DataPrintSettings s;
    s.left = store::numberOfText(settings.leftMargin);
    s.top = store::numberOfText(settings.topMargin);
    s.frames = !settings.noFrameLines;
    s.fontName = fontName;
    s.itemNames = settings.itemNames;
    return s;
}

int entriesPerPage(double lineHeightMm)
{
    // The negated test also sends zero, negative and NaN heights to 1. Example: a height of 4.3 mm
    // gives 55.04 / 4.3 = 12.8, so 13 entries.
    if (!(lineHeightMm > 0))
        return 1;
    return std::max(1, int(std::nearbyint(16 * 3.44 / lineHeightMm)));
}

void renderDataList(Printer &p, const DataPrintSettings &s, const QString &groupName, int mode, int count,
                    const std::function<store::AddressRecord(int)> &record, int perPage)
{
    Page page(p, s);
    int pageNumber = 1;
    listHeader(p, s, groupName, pageNumber);
    int left = count;
    int onPage = 0;
    for (int i = 0; i < count; ++i) {
        // Each entry takes a 12-point name line, then a 10-point address line and a contact line,
        // both indented 10 mm further.
        const store::AddressRecord r = record(i);
        p.setFontSize(12);
        page.at(s.left + 1);
        p.printText(r[store::Name1] + kBlank + r.honorific1, false);
        if (r[store::Name2].isEmpty())
            p.printText(kBlank, true);
        else
            p.printText(kBlank + r[store::Name2] + kBlank + r.honorific2, true);
        p.setFontSize(10);
        page.at(s.left + 11);
        p.printText(QStringLiteral("〒") + r[store::PostalCode] + kBlank + r[store::Address1] + kBlank +
                        r[store::Address2] + kBlank + r[store::Company],
                    true);
        page.at(s.left + 11);
        p.printText(r[store::Phone1] + kBlank + r[store::Phone2] + kBlank + r[store::Mail] + kBlank + r[store::Url],
                    true);
        if (s.frames) {
            if (mode == 2)
                page.down(1);
            page.rule(Printer::LineStyle::Dotted);
            page.down(1);
        }
        page.emptyLine();
        --left;
        // `left` counts the entries still to print, so a page break happens only when another
        // entry follows, and the list never ends on an empty page.
        if (++onPage == perPage && left > 0) {
            p.newPage();
            listHeader(p, s, groupName, ++pageNumber);
            onPage = 0;
        }
    }
    p.setLineStyle(Printer::LineStyle::Solid);
}

void renderDataSheet(Printer &p, const DataPrintSettings &s, const store::AddressRecord &r)
{
    Page page(p, s);
    const QSizeF paper = p.printableSize();
    // The first empty line is a line of the body text's size.
    p.setFontSize(10);
    p.setCurrentY(s.top);
    double top = p.currentY();
    page.emptyLine();

    page.at(195);
    p.setFontSize(11);
    p.printText(r[store::IndexMark], true);
    page.emptyLine();
    page.emptyLine();

    p.setFontSize(12);
    page.at(s.left + 1);
    p.printText(r[store::Name1] + kBlank + r.honorific1, true);
    page.down(1);
    page.at(s.left + 1);
    if (!r[store::Name2].isEmpty())
        p.printText(r[store::Name2] + kBlank + r.honorific2, true);
    else
        page.emptyLine();
    if (s.frames)
        page.box(top, p.currentY());

    p.setFontSize(10);
    page.emptyLine();
    top = p.currentY();
    page.down(1);
    // The captions are padded with full-width spaces to one width. A blank caption sets a field's
    // second line under its first.
    static const std::array<std::pair<int, const char16_t *>, 8> fields = {{
        {store::PostalCode, u"〒　　　　"},
        {store::Address1, u"住　　　所"},
        {store::Address2, u"　　　　　"},
        {store::Company, u"会社名など"},
        {store::Phone1, u"電　　　話"},
        {store::Phone2, u"　　　　　"},
        {store::Mail, u"メ　ー　ル"},
        {store::Url, u"Ｕ　Ｒ　Ｌ"},
    }};
    for (const auto &[field, caption] : fields) {
        page.at(s.left + 1);
        p.printText(QString::fromUtf16(caption), false);
        page.at(s.left + 30);
        p.printText(r[field], true);
        if (s.frames && field != store::Url) {
            page.rule(Printer::LineStyle::Dotted);
            page.down(1);
        }
    }
    if (s.frames)
        page.box(top, p.currentY());

    page.at(s.left + 1);
    page.emptyLine();
    top = p.currentY();
    page.down(1);
    for (int k = 0; k < kFieldItemCount; ++k) {
        page.at(s.left + 1);
        p.printText(s.itemNames[size_t(k)], false);
        page.at(s.left + 30);
        p.printText(QStringLiteral("：") + r[store::Data1 + k], true);
        if (s.frames && k < kFieldItemCount - 1) {
            page.rule(Printer::LineStyle::Dotted);
            page.down(1);
        }
    }
    if (s.frames)
        page.box(top, p.currentY());

    // Each of the two memos gets M, half of what is left below the items less 20 mm. Each memo box
    // is M high however much text there is.
    const double M = (paper.height() - p.currentY() - 20) / 2;
    const double room = paper.width() - s.left - 1;
    for (int memo : {int(store::Memo1), int(store::Memo2)}) {
        page.at(s.left + 1);
        page.emptyLine();
        page.at(s.left + 1);
        p.setFontSize(10);
        p.printText(memo == store::Memo1 ? QStringLiteral("メ　モ 1") : QStringLiteral("メ　モ 2"), true);
        top = p.currentY();
        page.down(1);

        const QString &text = r[memo];
        // The size starts at 10 and shrinks in proportion when the text is wider than the room. It
        // shrinks again, aiming 2 mm under M, when its height at that size passes M, and it never
        // goes below 5. Example: 300 mm of width against 180 mm of room gives size 6.
        double size = 10;
        const double w = MeasureText(s.fontName, size, text).width();
        if (w > room)
            size = size * room / w;
        const double v = MeasureText(s.fontName, size, text).height();
        if (v > M)
            size = size * (M - 2) / v;
        if (size < 5)
            size = 5;
        p.setFontSize(size);

        for (const QString &line : text.split(QStringLiteral("\r\n"))) {
            page.at(s.left + 1);
            p.printText(line, true);
            // Once a line ends more than M − 5 mm below the memo's top, or, for the second memo,
            // within 5 mm of the paper's bottom, the cut mark is printed and the rest of the memo
            // is dropped.
            if (p.currentY() - top > M - 5 || (memo == store::Memo2 && p.currentY() + 5 > paper.height())) {
                page.at(s.left + 1);
                p.printText(kCut, true);
                break;
            }
        }
        if (s.frames)
            page.box(top, top + M);
    }
}

namespace {

PageSetup a4Page(const QString &name)
{
    PageSetup page;
    page.paperMm = QSizeF(210, 297);
    page.documentName = name;
    return page;
}

} // namespace

bool PrintDataList(PrintContext &context, int mode, QString *errorText)
{
    const PageSetup page = a4Page(QStringLiteral("データ一覧"));
    const DataPrintSettings s = dataPrintSettings(context.settings, context.fontName);
    const int perPage = entriesPerPage(MeasureText(s.fontName, 10, QStringLiteral("〒")).height());
    // The marked entries of the list of the mode, as far as the record list reaches.
    auto marked = [&context, mode] {
        context.source.refresh();
        return markedEntries(mode == 2 ? context.source.sortedList() : context.source.fileList(),
                             context.source.fileList().size());
    };
    auto draw = [&](Printer &p, const std::function<store::AddressRecord(const QString &)> &fetch) {
        const QStringList entries = marked();
        p.setFontName(s.fontName);
        renderDataList(
            p, s, context.source.groupName(), mode, int(entries.size()), [&](int i) { return fetch(entries[i]); },
            perPage);
    };
    PrintRequest request;
    request.page = page;
    // The preview reads entries; the job below opens them.
    request.preview = [&](Printer &p, int) { draw(p, [&](const QString &e) { return context.source.readEntry(e); }); };
    const PrinterChoice choice = context.chooser.ChoosePrinter(request);
    if (!choice)
        return false;
    context.source.setBusy(true);
    const bool ok = runJob(*choice.printer, page,
                           [&](Printer &p) { draw(p, [&](const QString &e) { return context.source.openEntry(e); }); });
    context.source.setBusy(false);
    // Cancelling the chooser returns false without touching the error text; only a failed job
    // copies the printer's message.
    if (!ok && errorText)
        *errorText = choice.printer->errorText();
    return ok;
}

bool PrintDataSheet(PrintContext &context, QString *errorText)
{
    const PageSetup page = a4Page(QStringLiteral("データ"));
    const DataPrintSettings s = dataPrintSettings(context.settings, context.fontName);
    // The record is taken once, so the preview and the job print the same values.
    const store::AddressRecord record = context.source.editorRecord();
    auto draw = [&](Printer &p) {
        p.setFontName(s.fontName);
        renderDataSheet(p, s, record);
    };
    PrintRequest request;
    request.page = page;
    request.preview = [&](Printer &p, int) { draw(p); };
    const PrinterChoice choice = context.chooser.ChoosePrinter(request);
    if (!choice)
        return false;
    const bool ok = runJob(*choice.printer, page, draw);
    if (!ok && errorText)
        *errorText = choice.printer->errorText();
    return ok;
}

} // namespace print
