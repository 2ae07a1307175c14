#include "tool/csvlayout.h"

#include "store/cp932.h"
#include "store/textfile.h"
#include "tool/toolmessages.h"

#include <QFileInfo>
#include <QVarLengthArray>

#include <cerrno>

namespace tool {
namespace {

QString dropEscapes(QStringView line)
{
    if (!line.contains(kCommaEscape))
        return line.toString();
    QString out = line.toString();
    return out.remove(kCommaEscape);
}

QString withoutCr(const QString &text)
{
    QString out = text;
    return out.remove(QLatin1Char('\r'));
}

// Splits raw bytes at CR LF or a lone CR. In code page 932 neither CR nor LF is ever a trail
// byte, so the split is safe on undecoded text.
QList<QByteArray> rawLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (bytes[i] == '\r') {
            lines.append(bytes.mid(start, i - start));
            if (i + 1 < n && bytes[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(bytes.mid(start));
    return lines;
}

} // namespace

const QStringList &columnCaptions()
{
    static const QStringList captions = {
        QStringLiteral("郵便番号"), QStringLiteral("住所１"), QStringLiteral("住所２"), QStringLiteral("会社名など"),
        QStringLiteral("氏名１"), QStringLiteral("氏名２"), QStringLiteral("電話１"), QStringLiteral("電話２"),
        QStringLiteral("メール"), QStringLiteral("ＵＲＬ"), QStringLiteral("データ１"), QStringLiteral("データ２"),
        QStringLiteral("データ３"), QStringLiteral("データ４"), QStringLiteral("データ５"), QStringLiteral("データ６"),
        QStringLiteral("データ７"), QStringLiteral("データ８"), QStringLiteral("データ９"), QStringLiteral("データ１０"),
        QStringLiteral("記号"), QStringLiteral("メモ")};
    return captions;
}

QString csvHeaderLine()
{
    QString line;
    for (const QString &c : columnCaptions())
        line += c + QLatin1Char(',');
    return line;
}

namespace {

// The memo cell: Memo1 with Memo2 folded in, quoted where it spans lines.
void appendMemoCell(QString &line, const QString &memo1, const QString &memo2)
{
    static const QString twelveCommas = QStringLiteral(",,,,,,,,,,,,");
    if (!memo2.isEmpty()) {
        line += QLatin1Char('"') + withoutCr(memo1) + QLatin1Char('\n') + store::kMemo2Marker + QLatin1Char('\n') +
                withoutCr(memo2) + QLatin1Char('"') + twelveCommas;
    } else if (memo1.contains(QLatin1String("\r\n"))) {
        line += QLatin1Char('"') + withoutCr(memo1) + QLatin1Char('"') + twelveCommas;
    } else {
        line += memo1;
    }
}

// Splits Memo2 off the memo text read for export: the text after the first marker and the line
// break after it (further markers removed); the memo keeps the text before the line break that
// precedes the marker.
void splitMemo2(QString &memo, QString &memo2)
{
    const qsizetype marker = memo.indexOf(store::kMemo2Marker);
    if (marker < 0)
        return;
    QString second = memo.mid(marker + store::kMemo2Marker.size());
    if (second.startsWith(QLatin1String("\r\n")))
        second.remove(0, 2);
    second.remove(store::kMemo2Marker);
    QString first = memo.left(marker);
    if (first.endsWith(QLatin1String("\r\n")))
        first.chop(2);
    memo = first;
    memo2 = second;
}

void appendWithoutEscapes(QString &out, QStringView line)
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

} // namespace

QString csvRecordLine(const store::AddressRecord &record)
{
    QString line;
    line.reserve(256);
    for (int i = store::PostalCode; i <= store::IndexMark; ++i) {
        line += record[i];
        line += QLatin1Char(',');
    }
    appendMemoCell(line, record[store::Memo1], record[store::Memo2]);
    return line;
}

QByteArray rewrittenOlderLayout(const QByteArray &oldBytes)
{
    const QList<QByteArray> old = rawLines(oldBytes);
    QByteArray out;
    for (int i = 0; i < 12; ++i) {
        QByteArray l = i < old.size() ? old[i] : QByteArray();
        l.replace(',', "#$%&");
        out += l + "\r\n";
    }
    out += store::kRecordHeader.toLatin1() + "\r\n";
    for (int i = 0; i < 10; ++i)
        out += "\r\n";
    out += store::kTextEnd.toLatin1() + "\r\n";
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
    return !store::decodeCp932(bytes).contains(QChar(0xFFFD));
}

ExportRead readRecordForExport(const QString &path)
{
    ExportRead result;
    auto fail = [&result](const QString &reason) {
        result.status = ExportRead::Status::Failed;
        result.reason = reason;
        return result;
    };
    const QString shortFile = QStringLiteral("データが途中で終わっています");
    // Decoded and split in one pass into buffers on the stack: an export reads every file of
    // the group.
    QVarLengthArray<char, 8192> bytes;
    QVarLengthArray<char16_t, 8192> text;
    QVarLengthArray<QStringView, 64> lines;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!store::readFileInto(path, bytes)) {
            const int err = errno;
            return fail(QStringLiteral("読み込めません：") + errnoReason(QFileInfo(path).isDir() ? EISDIR : err));
        }
        const QByteArrayView raw(bytes.constData(), bytes.size());
        store::decodeCp932Lines(raw, text, lines);
        if (lines.size() < 13)
            return fail(shortFile);
        store::AddressRecord &r = result.record;
        r = store::AddressRecord();
        for (int i = 0; i < 12; ++i)
            r[i] = dropEscapes(lines[i]);
        if (lines[12] != store::kRecordHeader) {
            if (attempt > 0)
                return fail(shortFile);
            if (!looksLikeOlderRecord(raw))
                return fail(QStringLiteral("Marbello帳のデータファイルではありません"));
            if (const int err = store::replaceFileSafely(path, rewrittenOlderLayout(raw.toByteArray())))
                return fail(QStringLiteral("古い形式のデータを書き換えられません：") + errnoReason(err));
            result.rewritten = true;
            continue;
        }
        if (lines.size() < 23)
            return fail(shortFile);
        for (int i = 12; i <= store::Memo1; ++i)
            r[i] = dropEscapes(lines[i + 1]);
        qsizetype at = 23;
        bool ended = false;
        QString &memo = r[store::Memo1];
        for (; at < lines.size(); ++at) {
            if (lines[at] == store::kTextEnd) {
                ended = true;
                break;
            }
            memo += QLatin1String("\r\n");
            memo += dropEscapes(lines[at]);
        }
        if (!ended)
            return fail(shortFile);
        splitMemo2(memo, r[store::Memo2]);
        return result;
    }
    return fail(shortFile);
}

ExportRead appendCsvLineOfRecordFile(const QString &path, QString &text)
{
    QVarLengthArray<char, 8192> bytes;
    QVarLengthArray<char16_t, 8192> decoded;
    QVarLengthArray<QStringView, 64> lines;
    if (store::readFileInto(path, bytes)) {
        store::decodeCp932Lines(QByteArrayView(bytes.constData(), bytes.size()), decoded, lines);
        qsizetype end = 23;
        while (end < lines.size() && lines[end] != store::kTextEnd)
            ++end;
        if (lines.size() >= 23 && lines[12] == store::kRecordHeader && end < lines.size()) {
            // Fields 0 to 20 straight from the file's lines into the CSV line.
            for (int i = 0; i <= store::IndexMark; ++i) {
                appendWithoutEscapes(text, lines[i < 12 ? i : i + 1]);
                text += QLatin1Char(',');
            }
            QString memo = dropEscapes(lines[22]);
            for (qsizetype at = 23; at < end; ++at) {
                memo += QLatin1String("\r\n");
                appendWithoutEscapes(memo, lines[at]);
            }
            QString memo2;
            splitMemo2(memo, memo2);
            appendMemoCell(text, memo, memo2);
            return ExportRead();
        }
    }
    // Anything else (an older layout to rewrite, a failure to tell) takes the full reading.
    ExportRead read = readRecordForExport(path);
    if (read.ok())
        text += csvRecordLine(read.record);
    return read;
}

} // namespace tool
