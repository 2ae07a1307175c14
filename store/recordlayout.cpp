/*
 * Reads record files for sort keys, check fields and export, and rewrites older-layout files into
 * the current layout. recordFieldOfText and checkFieldOfLines take one field from a record's text
 * or decoded lines. ExportRecordLines loads a file's bytes, decodes them into lines in one pass,
 * finds the [TextEnd] line and gathers the memos. readRecordForExport drives it in the order load,
 * header check, optional rewrite, findTextEnd, then memos.
 */
#include "store/recordlayout.h"

#include "store/batchwriter.h"
#include "store/cp932.h"
#include "store/textfile.h"
#include "store/textlines.h"

#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cerrno>

namespace store {

// Drops each comma escape instead of restoring a comma. A line without one is copied unchanged.
QString withoutCommaEscapes(QStringView line)
{
    if (!line.contains(kCommaEscape))
        return line.toString();
    QString out = line.toString();
    return out.remove(kCommaEscape);
}

// Appends the same text withoutCommaEscapes would return, without building a temporary string for
// each memo line.
void appendWithoutCommaEscapes(QString &out, QStringView line)
{
    for (qsizetype from = 0;;) {
        const qsizetype at = line.indexOf(kCommaEscape, from);
        if (at < 0) {
            out += line.mid(from);
            return;
        }
        out += line.mid(from, at - from);
        from = at + kCommaEscape.size();
    }
}

// Gives the current layout without honorific lines: the header goes after Data2, and Memo1 is
// split at each CR, so "a\rb" becomes the lines "a" and "b", followed by [TextEnd].
QStringList importedRecordLines(const std::array<QString, Memo1 + 1> &cells)
{
    QStringList lines;
    lines.reserve(30);
    for (int i = PostalCode; i <= Data2; ++i)
        lines.append(cells[size_t(i)]);
    lines.append(kRecordHeader);
    for (int i = Data3; i <= IndexMark; ++i)
        lines.append(cells[size_t(i)]);
    lines.append(cells[Memo1].split(QLatin1Char('\r')));
    lines.append(kTextEnd);
    return lines;
}

// Data3 to IndexMark are read only when the header line matches. Other fields past Data2 are memos
// and give an empty string.
QString recordFieldOfText(QStringView content, int field)
{
    if (field >= Data3 && field <= IndexMark) {
        // Only the current layout has these fields; an older file leaves them empty.
        if (lineAt(content, kHeaderLine) != kRecordHeader)
            return QString();
    } else if (field > Data2) {
        return QString(); // the memos are never sort keys
    }
    QString value = lineAt(content, lineOfField(field)).toString();
    // Unlike the export readers above, this restores escaped commas to ",".
    if (value.contains(kCommaEscape))
        value.replace(kCommaEscape, QStringLiteral(","));
    return value;
}

namespace {

// Lines from..to (from 0, to not included) joined by one blank.
QString joined(const std::vector<QStringView> &lines, size_t from, size_t to)
{
    QString out;
    for (size_t i = from; i < to && i < lines.size(); ++i) {
        if (i > from)
            out += QLatin1Char(' ');
        out += lines[i];
    }
    return out;
}

} // namespace

int checkFieldLastLine(int position)
{
    static const int last[kCheckFieldCount] = {-1, 22, 1,  3,  4,  5,  6,  8,  9,  10, -1,
                                               -1, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21};
    return position >= 0 && position < kCheckFieldCount ? last[position] : 0;
}

// Positions 2 to 13 map to their own lines, while 14 and above read the line of the same number. A
// line past the end reads as empty.
QString checkFieldOfLines(int position, const std::vector<QStringView> &lines)
{
    auto line = [&](int number) { // counted from 1
        return size_t(number) <= lines.size() ? lines[size_t(number) - 1].toString() : QString();
    };
    switch (position) {
    case 1:
        return line(22);
    case 2:
        return line(1);
    case 3:
        return line(2) + line(3);
    case 4:
        return line(4);
    case 5:
        return line(5);
    case 6:
        return line(6);
    case 7:
        return line(7) + QLatin1Char(' ') + line(8);
    case 8:
        return line(9);
    case 9:
        return line(10);
    case 10: {
        // kFirstMemoLine is used as an index from 0 here, and the lines up to the first Memo2
        // marker are joined by blanks.
        size_t end = kFirstMemoLine;
        while (end < lines.size() && lines[end] != kMemo2Marker)
            ++end;
        return joined(lines, kFirstMemoLine, end);
    }
    case 11: {
        size_t marker = kFirstMemoLine;
        while (marker < lines.size() && lines[marker] != kMemo2Marker)
            ++marker;
        // With no marker, Memo2 is empty. Otherwise its lines run from after the marker to
        // [TextEnd].
        if (marker >= lines.size())
            return QString();
        size_t end = marker + 1;
        while (end < lines.size() && lines[end] != kTextEnd)
            ++end;
        return joined(lines, marker + 1, end);
    }
    case 12:
        return line(11);
    case 13:
        return line(12);
    default:
        return line(position);
    }
}

namespace {

// Splits Memo2 off the memo text read for export: the text after the first marker and the line
// break after it (further markers removed); the memo keeps the text before the line break that
// precedes the marker.
void splitMemo2(QString &memo, QString &memo2)
{
    // For example, "a\r\n<ﾒﾓ2>\r\nb" leaves memo as "a" and memo2 as "b".
    const qsizetype marker = memo.indexOf(kMemo2Marker);
    if (marker < 0)
        return;
    QString second = memo.mid(marker + kMemo2Marker.size());
    if (second.startsWith(QLatin1String("\r\n")))
        second.remove(0, 2);
    second.remove(kMemo2Marker);
    QString first = memo.left(marker);
    if (first.endsWith(QLatin1String("\r\n")))
        first.chop(2);
    memo = first;
    memo2 = second;
}

} // namespace

int ExportRecordLines::load(const QString &path)
{
    textEnd_ = 0;
    // errno is saved before QFileInfo runs, since that call may change it. A folder always reports
    // EISDIR, which errorReason words as a folder with the same name.
    if (!readFileInto(path, bytes_)) {
        const int err = errno;
        lines_.clear();
        return QFileInfo(path).isDir() ? EISDIR : err;
    }
    split();
    return 0;
}

void ExportRecordLines::split()
{
    textEnd_ = 0;
    // Decoded and split in one pass.
    decodeCp932Lines(QByteArrayView(bytes_.constData(), bytes_.size()), text_, lines_);
}

bool ExportRecordLines::findTextEnd()
{
    if (lines_.size() <= kFirstMemoLine || lines_[kHeaderLine] != kRecordHeader)
        return false;
    // The search starts after the first memo line, so that line is always memo text. When no
    // [TextEnd] is found, textEnd_ becomes the line count and the result is false.
    qsizetype end = kFirstMemoLine + 1;
    while (end < lines_.size() && lines_[end] != kTextEnd)
        ++end;
    textEnd_ = end;
    return end < lines_.size();
}

bool ExportRecordLines::read(const QString &path)
{
    return load(path) == 0 && findTextEnd();
}

void ExportRecordLines::memos(QString &memo1, QString &memo2) const
{
    // This needs a successful findTextEnd, because textEnd_ bounds the memo lines joined here with
    // CR LF before Memo2 is split off.
    memo1 = withoutCommaEscapes(lines_[kFirstMemoLine]);
    for (qsizetype at = kFirstMemoLine + 1; at < textEnd_; ++at) {
        memo1 += QLatin1String("\r\n");
        appendWithoutCommaEscapes(memo1, lines_[at]);
    }
    memo2.clear();
    splitMemo2(memo1, memo2);
}

QByteArray rewrittenOlderLayout(const QByteArray &oldBytes)
{
    QList<QByteArrayView> old;
    // Returning false stops the split once the lines before the header are held, so the rest of
    // the file is never walked.
    forEachLine(QByteArrayView(oldBytes), [&old](QByteArrayView line) {
        old.append(line);
        return old.size() < kHeaderLine;
    });
    QByteArray out;
    for (int i = 0; i < kHeaderLine; ++i) {
        QByteArray l = i < old.size() ? old[i].toByteArray() : QByteArray();
        // Escaping commas on raw bytes is possible because a comma is below 0x40 and so is never a
        // trail byte.
        l.replace(',', "#$%&");
        out += l + "\r\n";
    }
    out += kRecordHeader.toLatin1() + "\r\n";
    // The ten empty lines cover Data3 to Data10, IndexMark and the first memo line. The ten after
    // [TextEnd] give empty honorific lines, which the record reader reads as the default
    // honorific.
    for (int i = 0; i < 10; ++i)
        out += "\r\n";
    out += kTextEnd.toLatin1() + "\r\n";
    for (int i = 0; i < 10; ++i)
        out += "\r\n";
    return out;
}

bool looksLikeOlderRecord(QByteArrayView bytes)
{
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // No trail byte of code page 932 is below 0x40, so control bytes are characters.
        if ((b < 0x20 && b != '\r' && b != '\n' && b != '\t') || b == 0x7F)
            return false;
    }
    return !decodeCp932(bytes).contains(QChar(0xFFFD));
}

RecordForExport readRecordForExport(const QString &path, BatchWriter *rewrites)
{
    RecordForExport result;
    auto fail = [&result](RecordForExport::Status status, int err = 0) {
        result.status = status;
        result.error = err;
        return result;
    };
    ExportRecordLines file;
    if (const int err = file.load(path))
        return fail(RecordForExport::Status::Unreadable, err);
    // A file that ends before its header line is Short rather than an older record.
    if (file.lines_.size() <= kHeaderLine)
        return fail(RecordForExport::Status::Short);
    if (file.lines_[kHeaderLine] != kRecordHeader) {
        const QByteArrayView raw(file.bytes_.constData(), file.bytes_.size());
        if (!looksLikeOlderRecord(raw))
            return fail(RecordForExport::Status::NotRecord);
        const QByteArray rewritten = rewrittenOlderLayout(raw.toByteArray());
        // The rewrite is written or staged before the record is read. If it fails, this file's
        // export stops with RewriteFailed.
        const int err = rewrites ? rewrites->stage(path, rewritten, BatchWriter::Put::ReplaceExisting)
                                 : writeOneFile(path, rewritten, BatchWriter::Put::ReplaceExisting);
        if (err)
            return fail(RecordForExport::Status::RewriteFailed, err);
        result.rewritten = true;
        // The record as the rewritten file holds it, without reading it back.
        file.bytes_.resize(rewritten.size());
        std::copy(rewritten.cbegin(), rewritten.cend(), file.bytes_.begin());
        file.split();
    }
    const auto &lines = file.lines_;
    if (lines.size() <= kFirstMemoLine)
        return fail(RecordForExport::Status::Short);
    AddressRecord &r = result.record;
    for (int i = 0; i < kHeaderLine; ++i)
        r[i] = withoutCommaEscapes(lines[i]);
    // Fields from the header position on sit one line lower, past the header line.
    for (int i = kHeaderLine; i < Memo1; ++i)
        r[i] = withoutCommaEscapes(lines[i + 1]);
    if (!file.findTextEnd())
        return fail(RecordForExport::Status::Short);
    file.memos(r[Memo1], r[Memo2]);
    return result;
}

} // namespace store
