#pragma once
// Exporting a group to a CSV file.
#include "tool/progress.h"

#include <QString>

namespace platform {
class Prompter;
class Desktop;
} // namespace platform

namespace tool {

class ToolSession;

enum class ExportMode { All = 0, MarkedOnly = 1 };
// Code page 932 as the older programs write it, or UTF-8 with a byte-order mark, as
// spreadsheet programs on Linux expect it.
enum class CsvEncoding { Cp932, Utf8 };

struct ExportOutcome
{
    enum class Status { Done, Cancelled, EmptyGroup, Failed, Unmappable };
    Status status = Status::Done;
    QString path;
    QString unmappable; // with Unmappable: the characters, and the entry they were found in
    QString entry;
    QString error; // with Failed: the message, naming the file and the reason
    int exported = 0;
    bool ok() const { return status == Status::Done; }
};

// Writes the CSV of the group folder's entries (all, or those not marked "□" in MarkedOnly)
// to outputPath. The whole file is built first and then written safely, so a failed export
// leaves no half file and an existing file stays as it was (a link is followed, a FIFO or device
// or "-" for standard output written through; see store::writeUserFile). An output inside a
// group folder of the data folder is refused: it would become an entry of that group.
ExportOutcome exportGroupToCsv(const QString &groupFolder, ExportMode mode, const QString &outputPath,
                               ProgressSink &progress, CsvEncoding encoding = CsvEncoding::Cp932);

// Whether path (a link followed) lies inside a group folder of the data folder that holds
// groupFolder.
bool isInsideGroupFolder(const QString &path, const QString &groupFolder);

// The export as the window runs it: save dialog, overwrite question, export, messages and
// opening the file. csvTitle is the name the dialog proposes.
ExportOutcome runExport(const QString &groupFolder, ExportMode mode, const QString &csvTitle,
                        platform::Prompter &prompter, platform::Desktop &desktop, ProgressSink &progress,
                        CsvEncoding encoding = CsvEncoding::Cp932);

// The message for an outcome (the completion or the failure), through the prompter.
void reportExport(const ExportOutcome &outcome, platform::Prompter &prompter);

} // namespace tool
