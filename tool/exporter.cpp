#include "tool/exporter.h"

#include "platform/desktop.h"
#include "platform/prompter.h"
#include "store/cp932.h"
#include "store/recordnames.h"
#include "store/textfile.h"
#include "tool/csvlayout.h"
#include "tool/toolmessages.h"

#include <QDir>
#include <QFileInfo>

namespace tool {

ExportOutcome exportGroupToCsv(const QString &groupFolder, ExportMode mode, const QString &outputPath,
                               ProgressSink &progress)
{
    ExportOutcome outcome;
    outcome.path = outputPath;
    QString text = csvHeaderLine() + kCrLf;
    const QStringList entries = store::ListGroupFolder(groupFolder);
    progress.setProgress(0);
    progress.showProgress(true);
    for (int i = 0; i < entries.size(); ++i) {
        progress.setProgress(double(i) / double(entries.size()));
        const QString &entry = entries[i];
        if (mode == ExportMode::MarkedOnly && entry.startsWith(store::kUnchecked))
            continue;
        const ExportRead read = readRecordForExport(groupFolder + QLatin1Char('/') + entry);
        if (!read.ok()) {
            outcome.status = ExportOutcome::Status::Failed;
            outcome.entry = entry;
            return outcome;
        }
        const QString line = csvRecordLine(read.record);
        const QString lost = store::unmappableCp932(line);
        if (!lost.isEmpty()) {
            outcome.status = ExportOutcome::Status::Unmappable;
            outcome.unmappable = lost;
            outcome.entry = entry;
            return outcome;
        }
        text += line;
        text += kCrLf;
        ++outcome.exported;
    }
    const store::Cp932Encoded encoded = store::encodeCp932(text);
    if (!store::writeFileSafely(outputPath, encoded.bytes).ok())
        outcome.status = ExportOutcome::Status::Failed;
    return outcome;
}

void reportExport(const ExportOutcome &outcome, platform::Prompter &prompter)
{
    using Icon = platform::Prompter::Icon;
    switch (outcome.status) {
    case ExportOutcome::Status::Done:
        prompter.message(Icon::Information, kExportTitle, exportDoneText(outcome.path));
        break;
    case ExportOutcome::Status::Failed:
        prompter.message(Icon::Warning, kSaveCsvTitle, kCannotWrite);
        break;
    case ExportOutcome::Status::Unmappable:
        prompter.message(Icon::Warning, kSaveCsvTitle, exportUnmappableText(outcome.unmappable, outcome.entry));
        break;
    case ExportOutcome::Status::EmptyGroup:
        prompter.message(Icon::Information, kCaption, emptyGroupText());
        break;
    case ExportOutcome::Status::Cancelled:
        break;
    }
}

ExportOutcome runExport(const QString &groupFolder, ExportMode mode, const QString &csvTitle,
                        platform::Prompter &prompter, platform::Desktop &desktop, ProgressSink &progress)
{
    ExportOutcome outcome;
    // The proposed name must stay a name: a group name may hold "/" and the like.
    const QString proposed = QDir::homePath() + QLatin1Char('/') + store::MakeSafeName(csvTitle);
    const QString path = prompter.saveFileName(kSaveCsvTitle, proposed, kCsvFilter);
    if (path.isEmpty()) {
        outcome.status = ExportOutcome::Status::Cancelled;
        return outcome;
    }
    if (QFileInfo::exists(path) &&
        prompter.message(platform::Prompter::Icon::Warning, kSaveCsvTitle, overwriteCsvQuestion(path),
                         platform::Prompter::Buttons::YesNoDefaultNo) != platform::Prompter::Answer::Yes) {
        outcome.status = ExportOutcome::Status::Cancelled;
        return outcome;
    }
    outcome = exportGroupToCsv(groupFolder, mode, path, progress);
    reportExport(outcome, prompter);
    progress.showProgress(false);
    if (outcome.ok())
        desktop.openWithDefaultHandler(path);
    return outcome;
}

} // namespace tool
