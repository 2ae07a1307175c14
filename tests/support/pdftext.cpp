/*
 * Reads PDF test output back through the pdftotext and pdfinfo command-line tools. Each function
 * starts its own child process and waits up to 60 seconds for it. It then parses the text output
 * with regular expressions and converts points to millimetres. A timeout, a missing tool or a
 * nonzero exit gives an empty result or 0.
 */
#include "tests/support/pdftext.h"

#include <QProcess>
#include <QRegularExpression>

namespace testsupport {

QVector<PdfWord> pdfWords(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression page(QStringLiteral("<page "));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"(-?[0-9.]+)\" yMin=\"(-?[0-9.]+)\" xMax=\"(-?[0-9.]+)\" yMax=\"(-?[0-9.]+)\">([^<]*)</word>"));
    QVector<PdfWord> words;
    // A point is 1/72 inch, which is 25.4/72 mm, so 72 points give 25.4 mm.
    const double mm = 25.4 / 72;
    int pageNumber = -1;
    qsizetype at = 0;
    for (;;) {
        const QRegularExpressionMatch w = word.match(html, at);
        const QRegularExpressionMatch pg = page.match(html, at);
        // At each position the code takes whichever of the next page tag or the next word tag
        // comes first. pageNumber starts at -1, so the first page tag makes it 0 and each word
        // gets the number of the page it follows.
        if (pg.hasMatch() && (!w.hasMatch() || pg.capturedStart() < w.capturedStart())) {
            ++pageNumber;
            at = pg.capturedEnd();
            continue;
        }
        if (!w.hasMatch())
            break;
        PdfWord pw;
        pw.xMin = w.captured(1).toDouble() * mm;
        pw.yMin = w.captured(2).toDouble() * mm;
        pw.xMax = w.captured(3).toDouble() * mm;
        pw.yMax = w.captured(4).toDouble() * mm;
        // Only &amp; is turned back into "&". Any other entity stays as written.
        pw.text = w.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        pw.page = pageNumber;
        words.push_back(pw);
        at = w.capturedEnd();
    }
    return words;
}

PdfWord pdfWord(const QVector<PdfWord> &words, const QString &text)
{
    for (const PdfWord &w : words)
        if (w.text == text)
            return w;
    PdfWord none;
    // Page -1 marks a word that was not found, since real pages count from 0.
    none.page = -1;
    return none;
}

QVector<QSizeF> pdfPageSizes(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    static const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    const double mm = 25.4 / 72;
    QVector<QSizeF> sizes;
    for (auto it = page.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes.push_back(QSizeF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm));
    }
    return sizes;
}

int pdfPageCount(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return 0;
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    // With no "Pages:" line the capture is empty, and toInt then gives 0.
    return pages.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1).toInt();
}

} // namespace testsupport
