#pragma once
// The record file's layout line by line, and every way the programs read or write it besides
// the editor's full reading and writing (store/record.h):
//
//   lines 0 to 11   PostalCode .. Data2, one line each
//   line 12         the header line (kRecordHeader); a file without it is of the older layout,
//                   whose line 11 is a memo with ";" for its line breaks
//   lines 13 to 21  Data3 .. IndexMark
//   line 22 on      Memo1's lines, the "<ﾒﾓ2>" marker line, Memo2's lines, "[TextEnd]", then
//                   the two honorifics and eight empty lines
//
// A "," in any of these lines is stored as "#$%&". The variants here: the import's shorter
// layout, the export's reading with its rewrite of the older layout, and the partial reads of
// the sorted view and the conditional check. All split lines with store/textlines.h.
#include "store/record.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

#include <array>
#include <vector>

namespace store {

class BatchWriter;

inline const QString kCommaEscape = QStringLiteral("#$%&");
// The line of the header in the current layout, and the first memo line.
inline constexpr int kHeaderLine = 12;
inline constexpr int kFirstMemoLine = 22;

// The line a single-line field (PostalCode .. IndexMark) stands on in the current layout.
inline constexpr int lineOfField(int field)
{
    return field < kHeaderLine ? field : field + 1;
}

// The line with every "#$%&" left out (the export's reading).
QString withoutCommaEscapes(QStringView line);
// The same, appended to out.
void appendWithoutCommaEscapes(QString &out, QStringView line);

// The import's shorter layout: fields 0 to 20 one line each around the header line, the memo
// (its line breaks single CRs) line by line, "[TextEnd]"; no escaping, no Memo2 marker and no
// honorifics.
QStringList importedRecordLines(const std::array<QString, Memo1 + 1> &cells);

// The sorted view's partial read: the value the editor's box would show for a single-line
// field of a record file's text, as ReadRecordFile reads it (either layout, commas unescaped);
// the memos are never sort keys and read as empty.
QString recordFieldOfText(QStringView content, int field);

// The conditional check's partial read. Its field list has kCheckFieldCount positions: 0 the
// whole text, 1 IndexMark, 2 PostalCode, 3 both addresses, 4 Company, 5 and 6 the names, 7 both
// phones, 8 Mail, 9 Url, 10 Memo1, 11 Memo2, 12 to 21 Data1 to Data10.
inline constexpr int kCheckFieldCount = 22;
// The highest line (counted from 1) a position needs, or -1 for those that need the whole file.
int checkFieldLastLine(int position);
// The text of a position (1 to 21) from the lines of a record file's text (blanks already
// removed by the caller): lines joined as the check compares them, escaped commas as they
// stand, a line the file does not have empty.
QString checkFieldOfLines(int position, const std::vector<QStringView> &lines);

// The export's reading of a record file: "#$%&" dropped from every line, lines up to
// "[TextEnd]", Memo2 split off at its marker.
struct RecordForExport
{
    enum class Status {
        Ok,
        Unreadable,    // error: the reason
        Short,         // ends before its 13th line, its 23rd or its "[TextEnd]"
        NotRecord,     // of neither layout (a CSV file, a picture)
        RewriteFailed, // of the older layout, but it could not be rewritten; error: the reason
    };
    Status status = Status::Ok;
    int error = 0;
    bool rewritten = false; // the file was in the older layout and has been rewritten
    AddressRecord record;
    bool ok() const { return status == Status::Ok; }
};

// A record file's lines as the export reads them, in buffers on the stack: an export reads
// every file of the group.
class ExportRecordLines
{
public:
    // Reads the file: true when it is of the current layout and ends with "[TextEnd]". false
    // leaves the reason to readRecordForExport.
    bool read(const QString &path);
    // The stored line of a single-line field (PostalCode .. IndexMark), escapes still in it.
    QStringView fieldLine(int field) const { return lines_[lineOfField(field)]; }
    // Memo1 and Memo2 as the export reads them.
    void memos(QString &memo1, QString &memo2) const;

private:
    friend RecordForExport readRecordForExport(const QString &path, BatchWriter *rewrites);
    // Reads and splits the file: 0, or the errno value of what failed.
    int load(const QString &path);
    // Decodes and splits the bytes held.
    void split();
    // The "[TextEnd]" line from the first memo line on, when the file is of the current layout.
    bool findTextEnd();
    QVarLengthArray<char, 8192> bytes_;
    QVarLengthArray<char16_t, 8192> text_;
    QVarLengthArray<QStringView, 64> lines_;
    qsizetype textEnd_ = 0;
};

// Reads a record file for the export. A file whose 13th line is not the header line is first
// rewritten in the current layout (its first twelve lines kept), when it reads as a record of
// the older layout (looksLikeOlderRecord), and the record is taken from the rewritten bytes.
// Anything else is left alone and fails, as does a file that cannot be read or that ends before
// its 13th line or its "[TextEnd]". With rewrites, the rewritten file is staged there and takes
// its name with the batch's commit() (a run over many files flushes once per batch); without,
// it is written and flushed before this returns.
RecordForExport readRecordForExport(const QString &path, BatchWriter *rewrites = nullptr);

// The bytes of a record file in the older layout rewritten in the current one: the first twelve
// lines as they were (plain commas stored as "#$%&"), the header line, ten empty lines,
// "[TextEnd]" and ten empty lines. Works on bytes so nothing of the old lines is re-encoded.
QByteArray rewrittenOlderLayout(const QByteArray &oldBytes);
// Whether bytes may be a record file of the older layout: valid code page 932, and no control
// characters but CR, LF and TAB (no NUL, so no binary file).
bool looksLikeOlderRecord(QByteArrayView bytes);

} // namespace store
