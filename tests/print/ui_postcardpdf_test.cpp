// The card painted into a PDF page and read back with pdftotext -bbox: the page has the form's
// size, and the postal code digits and the name's characters stand where the layout put them.
#include "print/addresslayout.h"
#include "print/postcardjob.h"
#include "print/qtprinters.h"
#include "tests/support/tempdir.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace print;

namespace {

constexpr double kMmPerPt = 25.4 / 72;

// One word as pdftotext groups it, with its box already converted to millimetres. The y values
// count down from the top of the page, as pdftotext gives them.
struct Word
{
    QString text;
    QRectF mm;
};

// The size of the first page found in the output, plus every word from the output.
struct PdfPage
{
    QSizeF mm;
    QVector<Word> words;
};

// Runs pdftotext with "-" as the output name, so the XHTML comes on standard output, and waits up
// to 30 seconds. The page size and words are then taken out with regular expressions. If the tool
// fails or runs out of time, the output is empty: the size stays empty and the word list stays
// empty, so the checks below fail rather than crash.
PdfPage readBack(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    PdfPage page;
    // Only unsigned decimal numbers match, in the attribute order width then height.
    const QRegularExpression pageRe(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    const auto pm = pageRe.match(html);
    if (pm.hasMatch())
        page.mm = QSizeF(pm.captured(1).toDouble() * kMmPerPt, pm.captured(2).toDouble() * kMmPerPt);
    // The word text stops at the next '<'. Characters that pdftotext escapes as entities would
    // stay escaped, but the digits and kanji this test looks for have none.
    const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = wordRe.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        page.words.push_back(
            {m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) * kMmPerPt,
                                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()) * kMmPerPt)});
    }
    return page;
}

// The postal code holds the digits 1 to 7 in order, so the box check can expect digit i+1 in box
// i.
store::AddressRecord recipient()
{
    store::AddressRecord r;
    r[store::PostalCode] = QStringLiteral("1234567");
    r[store::Address1] = QStringLiteral("東京都千代田区千代田1-1");
    // The name has an ideographic space in it, and the test looks for each of the four characters
    // on its own.
    r[store::Name1] = QStringLiteral("山田　太郎");
    return r;
}

} // namespace

TEST(PostcardPdf, PageSizeAndGlyphPositionsReadBack)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    testsupport::TempDir dir;
    // Every form is painted and read back, each into its own PDF named after the form key.
    for (int f = 0; f < kPostcardFormCount; ++f) {
        const PostcardFormSpec &spec = postcardFormSpec(PostcardForm(f));
        SCOPED_TRACE(spec.key);
        PostcardOptions options;
        options.form = spec.form;
        options.kanjiNumerals = false;
        const CardLayout card = layoutCard(recipient(), nullptr, options);
        const QString pdf = dir.path(QString::fromLatin1(spec.key) + QStringLiteral(".pdf"));
        {
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(spec.pageMm(), QPageSize::Millimeter));
            // With zero margins the painter's origin is the page corner, so layout millimetres and
            // pdftotext positions share one origin.
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setResolution(1200);
            QPainter painter(&writer);
            // At 1200 dpi there are 1200 / 25.4 ≈ 47.24 device pixels per millimetre, the scale
            // PaintedPrinter is given to turn layout millimetres into writer pixels.
            PaintedPrinter printer(painter, 1200 / 25.4);
            printer.beginDocument(postcardPageSetup(spec.form));
            drawCard(card, printer);
        }
        const PdfPage page = readBack(pdf);
        // The 0.2 mm tolerance allows for rounding when the page size is stored in points.
        EXPECT_NEAR(page.mm.width(), spec.pageMm().width(), 0.2);
        EXPECT_NEAR(page.mm.height(), spec.pageMm().height(), 0.2);
        // Each character of the name where its cell is: the column's centre across, in order down
        // (or along the line for the Western envelope).
        const LaidColumn name = card.columnsOf(LaidColumn::Role::Name1).value(0);
        int found = 0;
        for (const QString &ch :
             {QStringLiteral("山"), QStringLiteral("田"), QStringLiteral("太"), QStringLiteral("郎")}) {
            bool placed = false;
            // A word counts when it contains the character, since pdftotext may join several
            // characters into one word. It must also overlap the name's rectangle grown by 1 mm on
            // each side, and on vertical forms its centre must lie within 0.6 mm of the column's
            // centre across.
            for (const Word &w : page.words)
                placed = placed || (w.text.contains(ch) && name.rect.adjusted(-1, -1, 1, 1).intersects(w.mm) &&
                                    (!spec.vertical || std::abs(w.mm.center().x() - name.rect.center().x()) < 0.6));
            found += placed ? 1 : 0;
        }
        EXPECT_EQ(found, 4);
        // The postal code digits in their boxes.
        if (spec.recipientBoxes) {
            for (int i = 0; i < kPostalDigits; ++i) {
                const QString digit = QString::number(i + 1);
                const QRectF box = (*spec.recipientBoxes)[size_t(i)];
                bool inBox = false;
                for (const Word &w : page.words)
                    if (w.text == digit && box.contains(w.mm.center()))
                        inBox = std::abs(w.mm.center().x() - box.center().x()) < 0.5;
                EXPECT_TRUE(inBox) << i;
            }
        }
    }
}
