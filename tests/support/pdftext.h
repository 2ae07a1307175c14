#pragma once
// Words of a PDF file with their boxes in millimetres from the page's top-left corner, as
// pdftotext -bbox reads them back.
#include <QSizeF>
#include <QString>
#include <QVector>

namespace testsupport {

struct PdfWord
{
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0; // mm
    int page = 0;
};

// Empty when the file cannot be read (or pdftotext is missing).
QVector<PdfWord> pdfWords(const QString &path);
// The first word with this text, or a word with page -1.
PdfWord pdfWord(const QVector<PdfWord> &words, const QString &text);
// The size of each page in millimetres, as pdftotext -bbox reads it; empty when unreadable.
QVector<QSizeF> pdfPageSizes(const QString &path);
// Pages of the file by pdfinfo; 0 when it cannot be read.
int pdfPageCount(const QString &path);

} // namespace testsupport
