#pragma once
// Code page 932 (Shift_JIS with the Windows extensions), the encoding of every data file.
// Tables are built once from glibc's "CP932" converter, which maps the usual look-alikes one way
// as Windows' own conversion does (U+301C WAVE DASH to 81 60, U+2212 MINUS SIGN to 81 7C).
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

namespace store {

struct Cp932Encoded
{
    QByteArray bytes;   // unencodable characters appear here as "?"
    QString unmappable; // each character code page 932 cannot hold, once, in order of appearance
    bool ok() const { return unmappable.isEmpty(); }
};

Cp932Encoded encodeCp932(QStringView text);
// Invalid bytes (and a lead byte without its trail byte) decode to U+FFFD, one per byte.
QString decodeCp932(QByteArrayView bytes);

// Decodes into a caller's buffer (small texts need no allocation) and splits it into lines by
// the reading rule in the same pass: a line ends at CR LF or a lone CR, a lone LF stays in the
// line. The views point into text.
void decodeCp932Lines(QByteArrayView bytes, QVarLengthArray<char16_t, 8192> &text,
                      QVarLengthArray<QStringView, 64> &lines);

// The same into text, which has room for bytes.size() + 1 units, with a 0 after every line in
// place of its line end (the record reader makes each field a piece of one decoded string that
// ends like any string does). Gives the units written.
qsizetype decodeCp932TerminatedLines(QByteArrayView bytes, char16_t *text, QVarLengthArray<QStringView, 64> &lines);

// The characters of text that code page 932 cannot hold, each once.
QString unmappableCp932(QStringView text);

} // namespace store
