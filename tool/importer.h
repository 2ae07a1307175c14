#pragma once
// Importing rows of a table, from a CSV file or from clipboard text, as record files of a group.
#include "store/record.h"
#include "tool/progress.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Prompter;
}

namespace tool {

class GroupEntries;

inline constexpr int kMemoColumn = store::Memo1; // 21

struct ImportRow
{
    enum class Kind { Failed, Header, Record };
    std::array<QString, kMemoColumn + 1> cells; // fields 0 to 21; line breaks in the memo are CR
    Kind kind = Kind::Failed;
};

// Parses cells into fields: TAB moves to the next column (in the memo column it starts a new
// memo line instead, one for a run of TABs), an LF not right after a CR is a line break in the
// cell. Fields 0 to 20 hold one line each, so line breaks there are dropped; in the memo they
// are kept as CR.
class RowParser
{
public:
    // Handles one character; `previous` is the character before it in the working text, and
    // `first` says whether it is the first one.
    void put(QChar ch, QChar previous, bool first);
    // Handles a whole text of one row (no CR in it) as put() does character by character, with
    // the runs of ordinary characters appended at once.
    void putText(QStringView text);
    // Ends the row: classifies it and starts a new one at column 0.
    ImportRow takeRow();
    int column() const { return column_; }

private:
    void lineBreak();
    ImportRow row_;
    int column_ = 0;
};

// The row kind by Name1: empty fails, one holding "氏名" or "名前" is a header row.
ImportRow::Kind classifyRow(const QString &name1);
// The kind of a whole row: by classifyRow, and a record whose Name1 leaves no file name (only
// control characters, say) fails too.
ImportRow::Kind rowKind(const ImportRow &row);

// One CSV file line as a row: commas become TABs, double quotes are removed.
ImportRow csvLineRow(QString line);

// The rows of a CSV file's lines: commas become TABs, double quotes are removed.
std::vector<ImportRow> parseCsvLines(const QStringList &lines);

struct ClipboardRows
{
    std::vector<ImportRow> rows;
    int lineEnds = 0; // the CR LF pairs of the text
};
// The text as a spreadsheet puts it on the clipboard, double quotes already removed. Every CR
// ends a row; rows stop after as many as the text has CR LF pairs.
ClipboardRows parseClipboardText(const QString &text);

// A spreadsheet on Linux ends its clipboard rows with LF alone; a text without any CR has its
// LFs outside double-quoted cells turned into CR LF, the row end of the Windows clipboard. A
// double quote left open at the end would swallow every later row: then every LF ends a row,
// and *splitEverywhere (when given) says so.
QString clipboardRowEnds(const QString &text, bool *splitEverywhere = nullptr);

// The file name part for a Name1: MakeSafeName, control characters left out, and cut at a
// character boundary where the file name would not fit the file system.
QString fileNameOf(const QString &name1);

// The lines of the record file an imported row becomes.
QStringList importedRecordLines(const ImportRow &row);

struct ImportOutcome
{
    enum class Status { Done, Cancelled, NoData, Unreadable, Unmappable, Failed, Stopped };
    Status status = Status::Done;
    int rows = 0;
    int failed = 0;
    int headers = 0;
    int stored = 0;          // records written (with Failed: before the run stopped)
    int filledAddresses = 0; // stored rows whose address came from their postal code
    int succeeded() const { return rows - failed - headers; }
    // Done, and every row that was not a header stored.
    bool complete() const { return status == Status::Done && failed == 0; }
    bool ok() const { return status == Status::Done; }
};

// What to do with an entry of the same name.
enum class MatchPolicy {
    Ask,              // ask about every match in list order, as the window does
    Number,           // store every row as a new (numbered) entry, without a question
    OverwriteSameName // replace the entry whose name part is exactly the row's name; number the rest
};

struct ImportOptions
{
    MatchPolicy onMatch = MatchPolicy::Ask;
    // Changes each parsed row before it is classified, checked and written (both passes over the
    // rows see the same change): the place for filling in fields from other sources.
    std::function<void(ImportRow &)> adjustRow;
    // Rows with a postal code and no address take the address of the code from the built-in
    // table; the result message counts them.
    bool fillPostal = false;
};

// The file import and the clipboard import of one group folder, with their questions and
// messages through the prompter. entries is the group's list; it is re-read at the start and
// the end and kept up to date in memory as records are written. The rows are gone through
// twice: first all of them are checked (nothing is written when a row holds a character the
// record file cannot keep), then they are written; no more than one row is held at a time.
// A new entry never replaces a file: a name another program took meanwhile makes it the next
// numbered name.
// A file that cannot be read to its end stops the run where the reading failed, with the rows
// before it stored: "ファイルを読み込めません", the path and the counts.
ImportOutcome runFileImport(const QString &groupFolder, GroupEntries &entries, const QString &path,
                            platform::Prompter &prompter, ProgressSink &progress, const ImportOptions &options = {});
// The same reading the file's bytes from device (open for reading, able to seek back to its
// start) in place of the file at path, which names it in the messages.
ImportOutcome runFileImport(const QString &groupFolder, GroupEntries &entries, const QString &path,
                            std::unique_ptr<QIODevice> device, platform::Prompter &prompter, ProgressSink &progress,
                            const ImportOptions &options = {});
ImportOutcome runClipboardImport(const QString &groupFolder, GroupEntries &entries, const QString &clipboardText,
                                 platform::Prompter &prompter, ProgressSink &progress,
                                 const ImportOptions &options = {});

} // namespace tool
