/*
 * Checks the address printouts: the list, with a fixed number of entry blocks per page, and the
 * one-record data sheet, with captions, boxes, rules and a shrinking memo. The render functions
 * draw into a RecordingPrinter, which keeps each text, line, rectangle and new page with its
 * position in millimetres, its size in points and its page. ofKind and startingWith pick those
 * items out in the order they were drawn. PrintDataList and PrintDataSheet run the whole job
 * through a PrintContext that holds the prompter, a record source and a printer chooser that can
 * cancel. Expected positions are worked out with MeasureText and lineHeightMm in the same font, so
 * they track the measured metrics.
 */
#include "platform/testing/scriptedprompter.h"
#include "print/dataprint.h"
#include "print/textmeasure.h"
#include "tests/print/printfixture.h"

#include <gtest/gtest.h>

using namespace print;
using printtest::MemorySource;
using printtest::person;
using printtest::RecordingChooser;
using Item = print::testing::RecordedItem;
using print::testing::RecordingPrinter;

namespace {

const QString kCaption = QStringLiteral("Marbello[Wendaloomアプリ]");
// Set on each RecordingPrinter and passed to every measurement, so expected and printed positions
// use the same metrics.
const QString kFont = QStringLiteral("ＭＳ ゴシック");
// The line the sheet prints where a memo too long for its box is cut off.
const QString kCut = QStringLiteral("　　　～以下略～　　　");

// Keeps only items of the given kind, in the order they were drawn.
QVector<Item> ofKind(const RecordingPrinter &p, Item::Kind kind)
{
    QVector<Item> r;
    for (const Item &it : p.items)
        if (it.kind == kind)
            r.push_back(it);
    return r;
}

// A prefix match over texts only; the list header starts with 友人, so a search for 人 finds the
// entry names and not the header.
QVector<Item> startingWith(const RecordingPrinter &p, const QString &prefix)
{
    QVector<Item> r;
    for (const Item &it : p.texts())
        if (it.text.startsWith(prefix))
            r.push_back(it);
    return r;
}

TEST(DataList, EntriesPerPageFollowTheMeasuredLineHeight)
{
    // The expected counts match 55.04 divided by the line height, rounded half to even: 55.04 /
    // 3.44 = 16 exactly, while 15.5 and 16.5 both round to 16.
    EXPECT_EQ(entriesPerPage(3.44), 16);
    EXPECT_EQ(entriesPerPage(55.04 / 15), 15);
    EXPECT_EQ(entriesPerPage(55.04 / 15.5), 16); // a half goes to the even neighbour
    EXPECT_EQ(entriesPerPage(55.04 / 16.5), 16);
    EXPECT_EQ(entriesPerPage(100), 1); // never less than one entry to a page
    EXPECT_EQ(entriesPerPage(0), 1);
}

TEST(DataList, ThirtyEntriesAtFifteenToAPageFillTwoPagesExactly)
{
    struct Case
    {
        int count;
        int pages;
    };
    // Zero entries still give one page, which carries only its header; 16 entries spill one block
    // onto a second page.
    for (const Case &c : {Case{30, 2}, Case{15, 1}, Case{16, 2}, Case{0, 1}}) {
        SCOPED_TRACE(c.count);
        RecordingPrinter p;
        p.setFontName(kFont);
        DataPrintSettings s;
        // Mode 1, the given count of records made by the callback, and 15 entries to a page.
        renderDataList(
            p, s, QStringLiteral("友人"), 1, c.count, [](int i) { return person(QStringLiteral("人%1").arg(i)); }, 15);
        // Each page but the first opens with a NewPage item.
        EXPECT_EQ(ofKind(p, Item::Kind::NewPage).size(), c.pages - 1);
        const QVector<Item> headers = startingWith(p, QStringLiteral("友人"));
        ASSERT_EQ(headers.size(), c.pages);
        for (int page = 0; page < c.pages; ++page) {
            // The header shows the page number counting from 1, while the item's page index counts
            // from 0.
            EXPECT_EQ(headers[page].text, QStringLiteral("友人     (%1)ページ").arg(page + 1));
            EXPECT_EQ(headers[page].page, page);
            int blocks = 0;
            for (const Item &it : startingWith(p, QStringLiteral("人")))
                blocks += it.page == page;
            // For 16 entries, page 1 holds min(15, 16 − 15) = 1 block.
            EXPECT_EQ(blocks, std::min(15, c.count - 15 * page));
        }
    }
}

TEST(DataList, HeaderTabsAreTabStopsAndRulesAreSolidThenDotted)
{
    RecordingPrinter p;
    p.setFontName(kFont);
    DataPrintSettings s;
    s.left = 15;
    s.top = 3;
    renderDataList(
        p, s, QStringLiteral("友人"), 1, 2, [](int) { return person(QStringLiteral("山田")); }, 15);
    const Item header = startingWith(p, QStringLiteral("友人"))[0];
    const double stop = MeasureText(kFont, 10, QStringLiteral("00000000")).width();
    // The header starts at left + 1 = 16 mm and is moved on by two tab stops, each the width of
    // eight zeros at 10 points.
    EXPECT_NEAR(header.x, 16 + 2 * stop, 1e-9);
    // The header sits one 10-point line height below the top margin.
    EXPECT_NEAR(header.y, 3 + lineHeightMm(kFont, 10), 1e-9);
    const QVector<Item> lines = ofKind(p, Item::Kind::Line);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].style, Printer::LineStyle::Solid);
    EXPECT_EQ(lines[1].style, Printer::LineStyle::Dotted);
    EXPECT_NEAR(lines[0].x, 15, 1e-9);
    // The rule runs from the left margin to 0.1 mm short of the 210 mm page width.
    EXPECT_NEAR(lines[0].x2, 210 - 0.1, 1e-9);
    // The block: name line at 12 points from L + 1, address and phone lines at 10 from L + 11.
    const Item name = startingWith(p, QStringLiteral("山田"))[0];
    EXPECT_NEAR(name.x, 16, 1e-9);
    EXPECT_DOUBLE_EQ(name.size, 12);
    const Item address = startingWith(p, QStringLiteral("〒"))[0];
    EXPECT_NEAR(address.x, 26, 1e-9);
    EXPECT_EQ(address.text, QStringLiteral("〒100-0001 東京都千代田区1-1 2F 株式会社テスト"));
    EXPECT_NEAR(address.y, name.y + lineHeightMm(kFont, 12), 1e-9);
    // An empty second name leaves a blank at the end of the name line.
    const QVector<Item> texts = p.texts();
    // indexOf finds the name item by equality, so the item that follows it is the next text drawn.
    const int at = int(texts.indexOf(name));
    EXPECT_EQ(texts[at + 1].text, QStringLiteral(" "));
}

TEST(DataList, SortedModeMovesTheRuleDownOneMillimetre)
{
    // Indexed by mode, so slot 0 stays unused.
    double ruleY[3] = {};
    for (int mode : {1, 2}) {
        RecordingPrinter p;
        p.setFontName(kFont);
        renderDataList(
            p, DataPrintSettings(), QStringLiteral("友人"), mode, 1, [](int) { return person(QStringLiteral("山田")); },
            15);
        ruleY[mode] = ofKind(p, Item::Kind::Line)[1].y;
    }
    EXPECT_NEAR(ruleY[2] - ruleY[1], 1, 1e-9);
}

TEST(DataList, PrintsTheMarkedEntriesInTheOrderOfTheMode)
{
    for (int mode : {1, 2}) {
        platform::testing::ScriptedPrompter prompter;
        MemorySource source;
        RecordingChooser chooser;
        source.add(QStringLiteral("A"), true, person(QStringLiteral("甲")));
        source.add(QStringLiteral("B"), false, person(QStringLiteral("乙")));
        source.add(QStringLiteral("C"), true, person(QStringLiteral("丙")));
        // The sorted view lists C, B and A, the reverse of file order, so the two modes can be
        // told apart.
        source.sorted = {source.files[2], source.files[1], source.files[0]};
        source.sortedShown = mode == 2;
        PrintContext c{prompter, kCaption, source, chooser, SettingsRecord(), kFont};
        ASSERT_TRUE(PrintDataList(c, mode));
        EXPECT_EQ(chooser.printer.setup.paperMm, QSizeF(210, 297));
        const QStringList expected =
            mode == 1 ? QStringList{source.files[0], source.files[2]} : QStringList{source.files[2], source.files[0]};
        EXPECT_EQ(source.opened, expected);
        // The source is refreshed at least once during the print.
        EXPECT_GE(source.refreshes, 1);
    }
}

TEST(DataPrint, NoFrameLinesDrawsNoRuleOrBox)
{
    SettingsRecord settings;
    settings.noFrameLines = true;
    // The setting reaches the renderers through dataPrintSettings, and both the list and the sheet
    // honour it.
    const DataPrintSettings s = dataPrintSettings(settings, kFont);
    RecordingPrinter list;
    list.setFontName(kFont);
    renderDataList(
        list, s, QStringLiteral("友人"), 2, 20, [](int) { return person(QStringLiteral("山田")); }, 15);
    RecordingPrinter sheet;
    sheet.setFontName(kFont);
    renderDataSheet(sheet, s, person(QStringLiteral("山田")));
    for (const RecordingPrinter *p : {&list, &sheet}) {
        EXPECT_TRUE(ofKind(*p, Item::Kind::Line).isEmpty());
        EXPECT_TRUE(ofKind(*p, Item::Kind::Rect).isEmpty());
        EXPECT_FALSE(p->texts().isEmpty());
    }
}

TEST(DataSheet, FieldsWithTheirCaptionsAndBoxes)
{
    SettingsRecord settings;
    // The first custom item name becomes the caption of Data1, and its value is printed after a
    // full-width colon.
    settings.itemNames[0] = QStringLiteral("誕生日");
    const DataPrintSettings s = dataPrintSettings(settings, kFont);
    store::AddressRecord r = person(QStringLiteral("山田"));
    r[store::IndexMark] = QStringLiteral("や");
    r[store::Data1] = QStringLiteral("1月1日");
    RecordingPrinter p;
    p.setFontName(kFont);
    renderDataSheet(p, s, r);
    const QVector<Item> t = p.texts();
    EXPECT_EQ(t[0].text, QStringLiteral("や"));
    // The index mark is printed first, at 195 mm and 11 points.
    EXPECT_NEAR(t[0].x, 195, 1e-9);
    EXPECT_DOUBLE_EQ(t[0].size, 11);
    const Item caption = startingWith(p, QStringLiteral("住　　　所"))[0];
    const Item value = startingWith(p, QStringLiteral("東京都"))[0];
    EXPECT_NEAR(caption.x, 16, 1e-9);
    // Caption and value share a baseline, with the value starting at 45 mm.
    EXPECT_NEAR(value.x, 45, 1e-9);
    EXPECT_NEAR(caption.y, value.y, 1e-9);
    EXPECT_EQ(startingWith(p, QStringLiteral("誕生日")).size(), 1);
    EXPECT_EQ(startingWith(p, QStringLiteral("：1月1日")).size(), 1);
    // An item without a custom name keeps a numbered default caption, here the tenth.
    EXPECT_EQ(startingWith(p, QStringLiteral("データ10")).size(), 1);
    // Name box, field box, data box and the two memo boxes.
    EXPECT_EQ(ofKind(p, Item::Kind::Rect).size(), 5);
    // Seven rules between the eight fields, nine between the ten data items.
    EXPECT_EQ(ofKind(p, Item::Kind::Line).size(), 16);
    // An empty second name leaves an empty line: the next text is the postal code caption.
    const int at = int(t.indexOf(startingWith(p, QStringLiteral("山田"))[0]));
    EXPECT_EQ(t[at + 1].text, QStringLiteral("〒　　　　"));
}

TEST(DataSheet, LongMemoStopsWithTheCutLineAndItsBoxKeepsTheHeightM)
{
    store::AddressRecord r = person(QStringLiteral("山田"));
    QStringList lines;
    for (int i = 0; i < 80; ++i)
        lines << QStringLiteral("メモ%1").arg(i);
    r[store::Memo1] = lines.join(QStringLiteral("\r\n"));
    RecordingPrinter p;
    p.setFontName(kFont);
    renderDataSheet(p, DataPrintSettings(), r);
    const QVector<Item> cut = startingWith(p, kCut);
    ASSERT_EQ(cut.size(), 1);
    const QVector<Item> rects = ofKind(p, Item::Kind::Rect);
    // Rectangles come in drawing order (name, field, data, then the two memo boxes), so index 3 is
    // the first memo box.
    const Item memoBox = rects[3];
    const double M = memoBox.y2 - memoBox.y;
    // The shrinking stops at 5 points.
    const Item first = startingWith(p, QStringLiteral("メモ0"))[0];
    EXPECT_DOUBLE_EQ(first.size, 5);
    // The last memo line printed is the first to pass M − 5 below the box top.
    const QVector<Item> memo = startingWith(p, QStringLiteral("メモ"));
    const Item last = memo.last();
    const double h = lineHeightMm(kFont, 5);
    // The last printed line's bottom passes M − 5 below the box top while its top does not, so no
    // further line is drawn.
    EXPECT_GT(last.y + h - memoBox.y, M - 5);
    EXPECT_LE(last.y - memoBox.y, M - 5 + 1e-9);
    // The cut line sits directly under the last memo line.
    EXPECT_NEAR(cut[0].y, last.y + h, 1e-9);
    EXPECT_LT(memo.size(), 80);
    // M from the page: half of what is left under the data box, less 20 mm.
    const double e = rects[2].y2;
    // The two memo boxes share what is left below the data box, after 20 mm are taken off.
    EXPECT_NEAR(M, (297 - e - 20) / 2, 1e-9);
}

TEST(DataSheet, WideMemoLineShrinksToFitButNotBelowFivePoints)
{
    struct Case
    {
        int repeat;
        bool atMinimum;
    };
    // Ten repeats fit once the font shrinks below 10 points; sixty would need less than 5 points
    // and so stop at that minimum.
    for (const Case &c : {Case{10, false}, Case{60, true}}) {
        store::AddressRecord r = person(QStringLiteral("山田"));
        r[store::Memo2] = QStringLiteral("長いメモの行").repeated(c.repeat);
        RecordingPrinter p;
        p.setFontName(kFont);
        renderDataSheet(p, DataPrintSettings(), r);
        const Item memo = startingWith(p, QStringLiteral("長いメモの行"))[0];
        if (c.atMinimum) {
            EXPECT_DOUBLE_EQ(memo.size, 5);
        } else {
            EXPECT_LT(memo.size, 10);
            // The shrunken line fills 210 − 15 − 1 = 194 mm to within 0.05 mm.
            EXPECT_NEAR(MeasureText(kFont, memo.size, memo.text).width(), 210 - 15 - 1, 0.05);
        }
    }
}

TEST(DataSheet, CancelledDialogPrintsNothing)
{
    platform::testing::ScriptedPrompter prompter;
    MemorySource source;
    RecordingChooser chooser;
    chooser.cancel = true;
    PrintContext c{prompter, kCaption, source, chooser, SettingsRecord(), kFont};
    EXPECT_FALSE(PrintDataSheet(c));
    // A cancelled chooser leaves the printer never begun and makes the print return false.
    EXPECT_FALSE(chooser.printer.begun);
}

} // namespace
