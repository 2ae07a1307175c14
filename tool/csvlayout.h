#pragma once
// The CSV layout shared by the export, the import and the template: 22 columns, fields 0 to 20
// one cell each, and the memo cell holding Memo1 with Memo2 folded in.
#include "store/record.h"

#include <QString>
#include <QStringList>

namespace tool {

inline constexpr int kCsvColumns = 22;
inline const QString kCommaEscape = QStringLiteral("#$%&");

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
    QString reason; // with Failed: why, for the user
    bool rewritten = false; // the file was in the older layout and has been rewritten
    store::AddressRecord record;
    bool ok() const { return status == Status::Ok; }
};

// Reads a record file the way the export needs it: "#$%&" dropped from every line, lines up to
// "[TextEnd]", Memo2 split off at its marker. A file whose 13th line is not the header line is
// first rewritten in the current layout (its first twelve lines kept), when it reads as a
// record of the older layout: code page 932 text with no control characters but CR, LF and
// TAB. Anything else (a CSV file, a picture) is left alone and fails, as does a file that cannot
// be read or that ends before its 13th line or its "[TextEnd]".
ExportRead readRecordForExport(const QString &path);

// readRecordForExport and csvRecordLine in one, appending the line (without its CR LF) to text:
// the record's fields go from the file's lines straight into the line. The returned read holds
// no record.
ExportRead appendCsvLineOfRecordFile(const QString &path, QString &text);

// The bytes of a record file in the older layout rewritten in the current one: the first twelve
// lines as they were (plain commas stored as "#$%&"), the header line, ten empty lines,
// "[TextEnd]" and ten empty lines. Works on bytes so nothing of the old lines is re-encoded.
QByteArray rewrittenOlderLayout(const QByteArray &oldBytes);
// Whether bytes may be a record file of the older layout: valid code page 932, and no control
// characters but CR, LF and TAB (no NUL, so no binary file).
bool looksLikeOlderRecord(QByteArrayView bytes);

} // namespace tool
