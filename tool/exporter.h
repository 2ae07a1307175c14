#pragma once
// Exporting a group to a CSV file.
#include "tool/progress.h"

#include <QString>

namespace platform { class Prompter; class Desktop; }

namespace tool {

class ToolSession;

enum class ExportMode { All = 0, MarkedOnly = 1 };

struct ExportOutcome
{
    enum class Status { Done, Cancelled, EmptyGroup, Failed, Unmappable };
    Status status = Status::Done;
    QString path;
    QString unmappable; // with Unmappable: the characters, and the entry they were found in
    QString entry;
    int exported = 0;
    bool ok() const { return status == Status::Done; }
};

// Writes the CSV of the group folder's entries (all, or those not marked "□" in MarkedOnly)
// to outputPath. The whole file is built first and then written safely, so a failed export
// leaves no half file and an existing file stays as it was.
ExportOutcome exportGroupToCsv(const QString &groupFolder, ExportMode mode, const QString &outputPath,
                               ProgressSink &progress);

// The export as the window runs it: save dialog, overwrite question, export, messages and
// opening the file. csvTitle is the name the dialog proposes.
ExportOutcome runExport(const QString &groupFolder, ExportMode mode, const QString &csvTitle,
                        platform::Prompter &prompter, platform::Desktop &desktop, ProgressSink &progress);

// The message for an outcome (the completion or the failure), through the prompter.
void reportExport(const ExportOutcome &outcome, platform::Prompter &prompter);

} // namespace tool
