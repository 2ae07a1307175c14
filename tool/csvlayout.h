#pragma once
// The CSV layout shared by the export, the import and the template: 22 columns, fields 0 to 20
// one cell each, and the memo cell holding Memo1 with Memo2 folded in.
#include "store/record.h"
#include "store/recordlayout.h"

#include <QString>
#include <QStringList>

namespace tool {

inline constexpr int kCsvColumns = 22;
using store::kCommaEscape;

// The column captions in column order (full-width digits and letters).
const QStringList &columnCaptions();
// The header line without its CR LF: every caption followed by a comma.
QString csvHeaderLine();
// One record's line without its CR LF. Line breaks inside the memo cell are single LFs.
QString csvRecordLine(const store::AddressRecord &record);

struct ExportRead
{
    enum class Status { Ok, Failed };
    Status status = Status::Ok;
    QString reason;         // with Failed: why, for the user
    bool rewritten = false; // the file was in the older layout and has been rewritten
    store::AddressRecord record;
    bool ok() const { return status == Status::Ok; }
};

// store::readRecordForExport with its failures told in Japanese: reads a record file the way the
// export needs it ("#$%&" dropped from every line, lines up to "[TextEnd]", Memo2 split off at
// its marker), rewriting a file of the older layout in the current one first (staged in
// rewrites when given, see store::readRecordForExport).
ExportRead readRecordForExport(const QString &path, store::BatchWriter *rewrites = nullptr);

// readRecordForExport and csvRecordLine in one, appending the line (without its CR LF) to text:
// the record's fields go from the file's lines straight into the line. The returned read holds
// no record.
ExportRead appendCsvLineOfRecordFile(const QString &path, QString &text, store::BatchWriter *rewrites = nullptr);

// Why an export fails when a file of the older layout cannot be rewritten (errno value err).
QString rewriteFailedReason(int err);

// The record layout's own helpers, where the export's readers and tests look for them.
using store::looksLikeOlderRecord;
using store::rewrittenOlderLayout;

} // namespace tool
