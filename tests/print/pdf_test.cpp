/*
 * Checks the PDF-writing PaintedPrinter by printing into a temporary file and reading the words
 * back with pdfWords, which gives each word's page and the top-left of its box in millimetres. The
 * cases cover where printText puts text and how the current position moves, when pages and files
 * come into being, the error for an unwritable path, and a full label sheet rendered through
 * runJob and renderLabelRun, whose positions must match those the recording-printer tests expect.
 */
#include "print/labels.h"
#include "print/qtprinters.h"
#include "print/textmeasure.h"
#include "tests/print/printfixture.h"
#include "tests/support/pdftext.h"
#include "tests/support/tempdir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace print;
using testsupport::pdfWord;
using testsupport::pdfWords;

namespace {

const QString kFont = QStringLiteral("ＭＳ ゴシック");

// The page is set to 210 × 297 mm and printableSize reports the same, so coordinates are page
// coordinates with no margin.
TEST(PdfPrinter, TextLandsWithTheTopOfItsLineAtYAndItsLeftEdgeAtX)
{
    testsupport::TempDir dir;
    const QString path = dir.path(QStringLiteral("out.pdf"));
    PaintedPrinter p(path);
    ASSERT_TRUE(p.beginDocument(PageSetup{QSizeF(210, 297), false, QStringLiteral("試験")}));
    EXPECT_NEAR(p.printableSize().width(), 210, 0.01);
    EXPECT_NEAR(p.printableSize().height(), 297, 0.01);
    p.setFontName(kFont);
    p.setFontSize(10);
    p.setCurrentX(30);
    p.setCurrentY(40);
    // printText with false leaves the position after the text, so the next call continues on the
    // same line; afterFirst is that end x.
    p.printText(QStringLiteral("住所"), false);
    const double afterFirst = p.currentX();
    p.setFontSize(20); // a size change on the same line keeps the top y
    p.printText(QStringLiteral("ABC"), true);
    // Ending a line sets x back to 0, the printable area's left edge.
    EXPECT_DOUBLE_EQ(p.currentX(), 0);
    p.printText(QStringLiteral("次の行"), true); // starts at the printable area's left edge
    ASSERT_TRUE(p.endDocument());

    const auto words = pdfWords(path);
    const auto a = pdfWord(words, QStringLiteral("住所"));
    const auto b = pdfWord(words, QStringLiteral("ABC"));
    const auto c = pdfWord(words, QStringLiteral("次の行"));
    ASSERT_EQ(a.page, 0);
    ASSERT_EQ(b.page, 0);
    ASSERT_EQ(c.page, 0);
    EXPECT_NEAR(a.xMin, 30, 0.2);
    EXPECT_NEAR(a.yMin, 40, 0.2);
    EXPECT_NEAR(b.xMin, afterFirst, 0.2);
    EXPECT_NEAR(b.yMin, 40, 0.2);
    EXPECT_NEAR(c.xMin, 0, 0.2);
    // The next line starts one line height of the largest size used on the line, here 20, below
    // the first line's top.
    EXPECT_NEAR(c.yMin, 40 + lineHeightMm(kFont, 20), 0.2);
    // The advance on paper and the screen measure agree.
    EXPECT_NEAR(afterFirst - 30, MeasureText(kFont, 10, QStringLiteral("住所")).width(), 0.1);
}

// A job that only asks for a new page and prints an empty line produces no file; a newPage after
// the last text adds no blank page, so the second job has 2 pages, not 3.
TEST(PdfPrinter, JobWithoutOutputWritesNoFileAndATrailingNewPageNoEmptyPage)
{
    testsupport::TempDir dir;
    const QString empty = dir.path(QStringLiteral("empty.pdf"));
    {
        PaintedPrinter p(empty);
        ASSERT_TRUE(p.beginDocument(PageSetup{}));
        p.newPage();
        p.printText(QString(), true);
        ASSERT_TRUE(p.endDocument());
    }
    EXPECT_FALSE(QFileInfo::exists(empty));

    const QString two = dir.path(QStringLiteral("two.pdf"));
    PaintedPrinter p(two);
    ASSERT_TRUE(p.beginDocument(PageSetup{}));
    p.setFontName(kFont);
    p.printText(QStringLiteral("Page1"), true);
    p.newPage();
    p.setCurrentY(0);
    p.printText(QStringLiteral("Page2"), true);
    p.newPage();
    ASSERT_TRUE(p.endDocument());
    EXPECT_EQ(testsupport::pdfPageCount(two), 2);
    EXPECT_EQ(pdfWord(pdfWords(two), QStringLiteral("Page2")).page, 1);
}

// beginDocument fails when the folder does not exist, and errorText names the file inside Japanese
// brackets.
TEST(PdfPrinter, UnwritableFileFailsWithAJapaneseMessage)
{
    testsupport::TempDir dir;
    PaintedPrinter p(dir.path(QStringLiteral("no/such/folder/out.pdf")));
    EXPECT_FALSE(p.beginDocument(PageSetup{}));
    EXPECT_TRUE(p.errorText().startsWith(QStringLiteral("PDFファイル「")));
    EXPECT_TRUE(p.errorText().endsWith(QStringLiteral("」に書き込めません。")));
}

// Thirteen records: the twelfth fills position 12 on page 0 and the thirteenth starts page 1.
// Names sit on row 4 of their label, e.g. 氏名03 at position 4 has y = 67.6 + 4 × 5.2875 = 88.75.
TEST(PdfPrinter, LabelSheetReadsBackAtTheLabelPositions)
{
    testsupport::TempDir dir;
    const QString path = dir.path(QStringLiteral("labels.pdf"));
    PaintedPrinter p(path);
    const LabelGeometry g = labelGeometry(SettingsRecord(), kFont);
    QVector<store::AddressRecord> records;
    for (int i = 0; i < 13; ++i)
        records.push_back(printtest::person(QStringLiteral("氏名%1").arg(i, 2, 10, QLatin1Char('0'))));
    ASSERT_TRUE(runJob(p, PageSetup{}, [&](Printer &on) {
        on.setFontName(kFont);
        // With the last argument 1 the first record lands on the sheet's first position.
        renderLabelRun(
            on, g, int(records.size()), [&](int i) { return records[i]; }, 1);
    }));
    const auto words = pdfWords(path);
    struct Case
    {
        QString name;
        int page;
        double x;
        double y;
    };
    // Row 4 of each label: y0 + 4 × H / 8.
    for (const Case &c : {Case{QStringLiteral("氏名00"), 0, 25.3, 25.3 + 4 * 5.2875},
                          Case{QStringLiteral("氏名03"), 0, 112.9, 67.6 + 4 * 5.2875},
                          Case{QStringLiteral("氏名11"), 0, 112.9, 236.8 + 4 * 5.2875},
                          Case{QStringLiteral("氏名12"), 1, 25.3, 25.3 + 4 * 5.2875}}) {
        SCOPED_TRACE(c.name.toStdString());
        const auto w = pdfWord(words, c.name);
        EXPECT_EQ(w.page, c.page);
        EXPECT_NEAR(w.xMin, c.x, 0.2);
        EXPECT_NEAR(w.yMin, c.y, 0.2);
    }
    // The postal code is the first text row, so it sits at the first label's top-left corner.
    const auto postal = pdfWord(words, QStringLiteral("〒100-0001"));
    EXPECT_NEAR(postal.xMin, 25.3, 0.2);
    EXPECT_NEAR(postal.yMin, 25.3, 0.2);
}

} // namespace
