#include "store/record.h"

#include "store/cp932.h"
#include "store/recordnames.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

#include "store/cp932.h"
#include "store/textforms.h"

namespace store {
namespace {

const QString kCommaEscape = QStringLiteral("#$%&");
const QString kCrLf = QStringLiteral("\r\n");

QString escaped(const QString &text)
{
    if (!text.contains(QLatin1Char(',')))
        return text;
    QString out = text;
    return out.replace(QLatin1Char(','), kCommaEscape);
}

bool hasHash(QStringView text)
{
    return std::find(text.begin(), text.end(), QLatin1Char('#')) != text.end();
}

// A line's text as a field: `copy` makes the string of a view (a copy, or a piece of the text
// the view is in).
template <typename Copy> QString unescaped(QStringView text, const Copy &copy, bool mayEscape = true)
{
    if (text.isEmpty())
        return QString();
    if (!mayEscape || !hasHash(text) || !text.contains(kCommaEscape))
        return copy(text);
    return text.toString().replace(kCommaEscape, QStringLiteral(","));
}

QString unescaped(QStringView text)
{
    return unescaped(text, [](QStringView v) { return v.toString(); });
}

// A memo written line by line: its lines, plus one empty line when it ends with a line break
// (which splitting at CR LF gives by itself).
void appendMemo(QStringList &lines, const QString &memo)
{
    const QString text = escaped(memo);
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = text.indexOf(kCrLf, start);
        if (at < 0) {
            lines.append(text.mid(start));
            return;
        }
        lines.append(text.mid(start, at - start));
        start = at + 2;
    }
}

bool isMemo2Marker(QStringView line)
{
    if (line == kMemo2Marker)
        return true;
    if (line.size() != kMemo2Marker.size())
        return false;
    return toHalfWidth(line) == kMemo2Marker;
}

} // namespace

QString withoutLineBreaks(QString text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    text.remove(kCrLf);
    text.remove(QLatin1Char('\r'));
    return text;
}

QStringList recordLines(const AddressRecord &record)
{
    QStringList lines;
    lines.reserve(40);
    for (int i = PostalCode; i <= Data2; ++i)
        lines.append(escaped(withoutLineBreaks(record[i])));
    lines.append(kRecordHeader);
    for (int i = Data3; i <= IndexMark; ++i)
        lines.append(escaped(withoutLineBreaks(record[i])));
    appendMemo(lines, record[Memo1]);
    lines.append(kMemo2Marker);
    appendMemo(lines, record[Memo2]);
    lines.append(kTextEnd);
    lines.append(record.honorific1.isEmpty() ? QStringLiteral("-") : record.honorific1);
    lines.append(record.honorific2.isEmpty() ? QStringLiteral("-") : record.honorific2);
    for (int i = 0; i < 8; ++i)
        lines.append(QString());
    return lines;
}

namespace {

// Parsing works on views of the lines, so reading a file copies each field's text only once;
// `copy` makes a field's string of a line's view. mayEscape false: no line holds a "#" (so no
// escaped comma), and none is looked at for one.
template <typename Lines, typename Copy>
AddressRecord parseLines(const Lines &lines, const Copy &copy, bool mayEscape = true)
{
    AddressRecord r;
    const qsizetype n = lines.size();
    auto line = [&](qsizetype i) { return i < n ? QStringView(lines[i]) : QStringView(); };
    auto field = [&](qsizetype i) { return unescaped(line(i), copy, mayEscape); };
    for (int i = PostalCode; i <= Data2; ++i)
        r[i] = field(i);
    if (line(12) != kRecordHeader) {
        // The older layout: line 11 data, line 12 memo with ";" for line breaks. Fields 10 and
        // 11 keep the lines as they are; the memo gathers both.
        QString memoLine = r[Data2];
        r[Memo1] = r[Data1] + kCrLf + memoLine.replace(QLatin1Char(';'), kCrLf);
        return r;
    }
    for (int i = Data3; i <= Memo1; ++i)
        r[i] = field(i + 1);
    QString *memo = &r.fields[Memo1];
    qsizetype i = 23;
    bool ended = false;
    for (; i < n; ++i) {
        const QStringView l = line(i);
        if (l == kTextEnd) {
            ended = true;
            ++i;
            break;
        }
        if (isMemo2Marker(l)) {
            ++i;
            r[Memo2] = field(i);
            memo = &r.fields[Memo2];
            if (i >= n)
                break;
            continue;
        }
        *memo += kCrLf;
        if (mayEscape && hasHash(l))
            *memo += unescaped(l);
        else
            *memo += l;
    }
    if (ended && i < n) {
        auto honorific = [&copy](QStringView h) {
            if (h.isEmpty())
                return kDefaultHonorific;
            if (h == QLatin1String("-"))
                return QString();
            return copy(h);
        };
        r.honorific1 = honorific(line(i));
        r.honorific2 = honorific(line(i + 1));
    }
    return r;
}

} // namespace

AddressRecord parseRecordLines(const QStringList &lines)
{
    return parseLines(lines, [](QStringView v) { return v.toString(); });
}

AddressRecord ReadRecordFile(const QString &path)
{
    QVarLengthArray<char, 8192> bytes;
    if (!readFileInto(path, bytes))
        return parseRecordLines(QStringList());
    // The file is decoded once into one string, and the fields are pieces of it: one allocation
    // for the record instead of one for each field. Every line ends in a 0 there, so a piece ends
    // as any string does; a piece is shared like a copy, and changing one copies it first.
    QString text(bytes.size() + 1, Qt::Uninitialized);
    auto *units = reinterpret_cast<char16_t *>(text.data());
    QVarLengthArray<QStringView, 64> lines;
    decodeCp932TerminatedLines(QByteArrayView(bytes.constData(), bytes.size()), units, lines);
    // A "#" byte is always the character (no second byte of a pair is below 0x40): a file
    // without one has no escaped comma to look for.
    const bool mayEscape = std::memchr(bytes.constData(), '#', size_t(bytes.size())) != nullptr;
    // Each piece is one more owner of the text, and counting an owner in is an atomic increment
    // that costs about as much as decoding the field. No other thread can see the text before
    // this returns, so its count is raised once, by as many pieces as the lines could give (a
    // line gives at most one), each piece takes one of those, and what is left is given back.
    QArrayData *const shared = text.data_ptr().d_ptr();
    const int reserved = int(std::min<qsizetype>(lines.size(), 4096));
    shared->ref_.storeRelaxed(1 + reserved);
    struct GiveBack
    {
        QArrayData *shared;
        int left;
        ~GiveBack()
        {
            if (left > 0)
                shared->ref_.fetchAndSubRelaxed(left);
        }
    } unused{shared, reserved};
    return parseLines(
        lines,
        [&](QStringView v) {
            auto *at = const_cast<char16_t *>(v.utf16());
            if (unused.left > 0) {
                --unused.left; // an owner counted in already
                return QString(QString::DataPointer(static_cast<QTypedArrayData<char16_t> *>(shared), at, v.size()));
            }
            QString::DataPointer piece = text.data_ptr(); // one more owner, counted in now
            piece.ptr = at;
            piece.size = v.size();
            return QString(std::move(piece));
        },
        mayEscape);
}

WriteResult WriteRecordFile(const QString &path, const AddressRecord &record, Lossy lossy, Flush flush)
{
    return writeTextLines(path, recordLines(record), lossy, flush);
}

WriteResult WriteNewRecordFile(const QString &path, const QString &name1, const AddressRecord &record, Lossy lossy,
                               QString *writtenPath)
{
    const Cp932Encoded enc = encodeCp932(joinedLines(recordLines(record)));
    WriteResult result;
    if (!enc.ok() && lossy == Lossy::Refuse) {
        result.status = WriteResult::Status::Unmappable;
        result.unmappable = enc.unmappable;
        return result;
    }
    const QFileInfo info(path);
    QString written;
    if (const int err = CreateRecordFile(info.path(), name1, info.fileName(), enc.bytes, &written)) {
        result.status = WriteResult::Status::Failed;
        result.error = writeErrorText(path, err);
        return result;
    }
    if (writtenPath)
        *writtenPath = info.path() + QLatin1Char('/') + written;
    return result;
}

QString RecordSummary(const AddressRecord &r)
{
    QString s = r[Name1] + QLatin1Char(' ') + r.honorific1 + kCrLf;
    if (!r[Name2].isEmpty())
        s += r[Name2] + QLatin1Char(' ') + r.honorific2 + kCrLf;
    for (int f : {PostalCode, Address1, Address2, Company, Phone1, Phone2, Mail, Url})
        s += r[f] + kCrLf;
    return s;
}

} // namespace store
