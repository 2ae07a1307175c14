/*
 * Builds the CSV text for export: a header of 22 captions, then one line per record holding each
 * field up to IndexMark and a closing memo cell. appendCsvLineOfRecordFile first tries
 * store::ExportRecordLines' direct reading of the file's lines. Anything else goes through
 * readRecordForExport, which may rewrite older files through the BatchWriter and turns the store's
 * status into a message. Both paths finish with appendMemoCell, so the memo cell has the same
 * shape either way.
 */
#include "tool/csvlayout.h"

#include "tool/toolmessages.h"

namespace tool {
namespace {

// All CRs are removed, so a quoted multi-line memo uses LF alone.
QString withoutCr(const QString &text)
{
    QString out = text;
    return out.remove(QLatin1Char('\r'));
}

} // namespace

const QStringList &columnCaptions()
{
    static const QStringList captions = {
        QStringLiteral("郵便番号"),   QStringLiteral("住所１"),     QStringLiteral("住所２"),
        QStringLiteral("会社名など"), QStringLiteral("氏名１"),     QStringLiteral("氏名２"),
        QStringLiteral("電話１"),     QStringLiteral("電話２"),     QStringLiteral("メール"),
        QStringLiteral("ＵＲＬ"),     QStringLiteral("データ１"),   QStringLiteral("データ２"),
        QStringLiteral("データ３"),   QStringLiteral("データ４"),   QStringLiteral("データ５"),
        QStringLiteral("データ６"),   QStringLiteral("データ７"),   QStringLiteral("データ８"),
        QStringLiteral("データ９"),   QStringLiteral("データ１０"), QStringLiteral("記号"),
        QStringLiteral("メモ")};
    return captions;
}

// Every caption, the last one included, is followed by a comma, so the header ends in a trailing
// comma.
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
    // Memo1, the kMemo2Marker line and Memo2 are joined by LF into one quoted cell. For memo1
    // "a\r\nb" and memo2 "c" that gives "a", "b", the marker and "c" on four lines inside one pair
    // of quotes, then twelve commas.
    if (!memo2.isEmpty()) {
        line += QLatin1Char('"') + withoutCr(memo1) + QLatin1Char('\n') + store::kMemo2Marker + QLatin1Char('\n') +
                withoutCr(memo2) + QLatin1Char('"') + twelveCommas;
    } else if (memo1.contains(QLatin1String("\r\n"))) {
        line += QLatin1Char('"') + withoutCr(memo1) + QLatin1Char('"') + twelveCommas;
    } else {
        line += memo1;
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

QString rewriteFailedReason(int err)
{
    return QStringLiteral("古い形式のデータを書き換えられません：") + errnoReason(err);
}

// rewritten and record are carried over whatever the status, and Ok keeps the default status. Each
// failure status becomes a reason text.
ExportRead readRecordForExport(const QString &path, store::BatchWriter *rewrites)
{
    store::RecordForExport read = store::readRecordForExport(path, rewrites);
    ExportRead result;
    result.rewritten = read.rewritten;
    result.record = std::move(read.record);
    auto fail = [&result](const QString &reason) {
        result.status = ExportRead::Status::Failed;
        result.reason = reason;
        return result;
    };
    switch (read.status) {
    case store::RecordForExport::Status::Ok:
        return result;
    case store::RecordForExport::Status::Unreadable:
        return fail(QStringLiteral("読み込めません：") + errnoReason(read.error));
    case store::RecordForExport::Status::Short:
        return fail(QStringLiteral("データが途中で終わっています"));
    case store::RecordForExport::Status::NotRecord:
        return fail(QStringLiteral("Marbello帳のデータファイルではありません"));
    case store::RecordForExport::Status::RewriteFailed:
        return fail(rewriteFailedReason(read.error));
    }
    // Reached only for a status value not listed above, which keeps the default status.
    return result;
}

ExportRead appendCsvLineOfRecordFile(const QString &path, QString &text, store::BatchWriter *rewrites)
{
    store::ExportRecordLines file;
    // When the direct reading succeeds, the returned ExportRead has its default state.
    if (file.read(path)) {
        // Fields 0 to 20 straight from the file's lines into the CSV line.
        for (int i = 0; i <= store::IndexMark; ++i) {
            store::appendWithoutCommaEscapes(text, file.fieldLine(i));
            text += QLatin1Char(',');
        }
        QString memo, memo2;
        file.memos(memo, memo2);
        appendMemoCell(text, memo, memo2);
        return ExportRead();
    }
    // Anything else (an older layout to rewrite, a failure to tell) takes the full reading.
    ExportRead read = tool::readRecordForExport(path, rewrites);
    if (read.ok())
        text += csvRecordLine(read.record);
    return read;
}

} // namespace tool
