/*
 * Exports a group folder's record files to one CSV file. runExport asks for the output path and
 * whether to overwrite, exportGroupToCsv builds the whole text in memory (the header line, then
 * one CR LF-ended line per entry), and reportExport shows the outcome. Records in the older layout
 * are rewritten while they are read, staged in one BatchWriter that is committed when it is full
 * and again at the end. The text is encoded only once every line is in, so an unmappable character
 * is traced back to its entry through the recorded line starts.
 */
#include "tool/exporter.h"

#include "platform/desktop.h"
#include "platform/prompter.h"
#include "store/batchwriter.h"
#include "store/cp932.h"
#include "store/recordnames.h"
#include "store/textfile.h"
#include "tool/csvlayout.h"
#include "tool/toolmessages.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tool {

// The data folder is the canonical parent of groupFolder. The walk climbs from the output's
// canonical parent folder toward the root and gives true when an ancestor sits directly in the
// data folder with a name of "Gro" and digits. Example: with data folder /d and output
// /d/Gro3/sub/x.csv, it checks /d/Gro3/sub, then /d/Gro3, which matches. "-" and an unresolvable
// data folder give false.
bool isInsideGroupFolder(const QString &path, const QString &groupFolder)
{
    const QString data = QFileInfo(QFileInfo(groupFolder).absolutePath()).canonicalFilePath();
    if (data.isEmpty() || path == QLatin1String("-"))
        return false;
    static const QRegularExpression groupName(QStringLiteral("^Gro[0-9]+$"));
    QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    for (QString folder = QFileInfo(QFileInfo(target).absolutePath()).canonicalFilePath(); !folder.isEmpty();) {
        const QFileInfo f(folder);
        if (f.absolutePath() == data && groupName.match(f.fileName()).hasMatch())
            return true;
        // A root folder's absolutePath is the root itself, so without this stop the loop would
        // never end.
        if (f.isRoot())
            break;
        folder = f.absolutePath();
    }
    return false;
}

ExportOutcome exportGroupToCsv(const QString &groupFolder, ExportMode mode, const QString &outputPath,
                               ProgressSink &progress, CsvEncoding encoding)
{
    ExportOutcome outcome;
    outcome.path = outputPath;
    // Checked before any record is read, so a refused path costs no work and stages no rewrites.
    if (isInsideGroupFolder(outputPath, groupFolder)) {
        outcome.status = ExportOutcome::Status::Failed;
        outcome.error = cannotWriteText(outputPath, QStringLiteral("グループのフォルダの中には保存できません"));
        return outcome;
    }
    QString text = csvHeaderLine() + kCrLf;
    const QStringList entries = store::ListGroupFolder(groupFolder);
    // Where each record's line starts in text, and its entry, to name the entry of a character
    // the CSV cannot hold.
    QList<qsizetype> lineStarts{text.size()};
    QStringList exportedEntries;
    // Files of the older layout are rewritten as they are read, through one batch: one flush of
    // the file system for many of them, then their names. rewrittenEntries are those staged.
    store::BatchWriter rewrites;
    QStringList rewrittenEntries;
    // The commit results line up by index with rewrittenEntries, and the first error names its
    // entry. An outcome that has already failed keeps its own message. The lambda returns whether
    // the export may go on.
    auto commitRewrites = [&]() {
        const std::vector<store::BatchWriter::Named> named = rewrites.commit();
        QString failedEntry;
        int failure = 0;
        for (size_t k = 0; k < named.size() && k < size_t(rewrittenEntries.size()); ++k) {
            if (named[k].error && !failure) {
                failure = named[k].error;
                failedEntry = rewrittenEntries[qsizetype(k)];
            }
        }
        rewrittenEntries.clear();
        if (failure && outcome.ok()) {
            outcome.status = ExportOutcome::Status::Failed;
            outcome.entry = failedEntry;
            outcome.error = cannotWriteText(groupFolder + QLatin1Char('/') + failedEntry, rewriteFailedReason(failure));
        }
        return outcome.ok();
    };
    progress.setProgress(0);
    progress.showProgress(true);
    for (int i = 0; i < entries.size(); ++i) {
        progress.setProgress(double(i) / double(entries.size()));
        const QString &entry = entries[i];
        // A skipped entry still moves the progress bar and stages nothing.
        if (mode == ExportMode::MarkedOnly && entry.startsWith(store::kUnchecked))
            continue;
        // Committing before the next read makes room in the batch for this entry's possible
        // rewrite.
        if (rewrites.full() && !commitRewrites())
            return outcome;
        const QString recordPath = groupFolder + QLatin1Char('/') + entry;
        const ExportRead read = appendCsvLineOfRecordFile(recordPath, text, &rewrites);
        if (read.rewritten)
            rewrittenEntries.append(entry);
        if (!read.ok()) {
            outcome.status = ExportOutcome::Status::Failed;
            outcome.entry = entry;
            // The message is set before commitRewrites runs, which leaves it in place because the
            // outcome is no longer ok.
            outcome.error = cannotWriteText(recordPath, read.reason);
            // The files rewritten so far keep their new layout.
            commitRewrites();
            return outcome;
        }
        text += kCrLf;
        lineStarts.append(text.size());
        exportedEntries.append(entry);
        ++outcome.exported;
    }
    // Rewrites still staged are committed before the CSV is written, so a failed rewrite stops the
    // export with no output file.
    if (!commitRewrites())
        return outcome;
    store::Cp932Encoded encoded;
    if (encoding == CsvEncoding::Cp932) {
        encoded = store::encodeCp932(text);
        if (!encoded.ok()) {
            // Rare: find the entry that holds the first such character, for the message.
            for (qsizetype line = 0; line < exportedEntries.size(); ++line) {
                // Each record line is checked in order, and the first one that holds a character
                // CP932 lacks gives the Unmappable outcome with that entry's name.
                const QString lost = store::unmappableCp932(
                    QStringView(text).mid(lineStarts[line], lineStarts[line + 1] - lineStarts[line]));
                if (lost.isEmpty())
                    continue;
                outcome.status = ExportOutcome::Status::Unmappable;
                outcome.unmappable = lost;
                outcome.entry = exportedEntries[line];
                return outcome;
            }
        }
    }
    // UTF-8 output gets the three-byte byte-order mark in front. CP932 output uses the bytes
    // already encoded.
    const QByteArray bytes = encoding == CsvEncoding::Utf8 ? QByteArray("\xEF\xBB\xBF") + text.toUtf8() : encoded.bytes;
    if (const int err = store::writeUserFile(outputPath, bytes)) {
        outcome.status = ExportOutcome::Status::Failed;
        outcome.error = cannotWriteText(outputPath, err);
    }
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
        // kCannotWrite covers a Failed outcome that carries no message of its own.
        prompter.message(Icon::Warning, kSaveCsvTitle, outcome.error.isEmpty() ? kCannotWrite : outcome.error);
        break;
    case ExportOutcome::Status::Unmappable:
        prompter.message(Icon::Warning, kSaveCsvTitle, exportUnmappableText(outcome.unmappable, outcome.entry));
        break;
    case ExportOutcome::Status::EmptyGroup:
        prompter.message(Icon::Information, kCaption, emptyGroupText());
        break;
    // A cancelled export shows no message.
    case ExportOutcome::Status::Cancelled:
        break;
    }
}

ExportOutcome runExport(const QString &groupFolder, ExportMode mode, const QString &csvTitle,
                        platform::Prompter &prompter, platform::Desktop &desktop, ProgressSink &progress,
                        CsvEncoding encoding)
{
    ExportOutcome outcome;
    // The proposed name must stay a name: a group name may hold "/" and the like.
    const QString proposed = QDir::homePath() + QLatin1Char('/') + store::MakeSafeName(csvTitle);
    // An empty path from the dialog counts as cancelling, and nothing is written.
    const QString path = prompter.saveFileName(kSaveCsvTitle, proposed, kCsvFilter);
    if (path.isEmpty()) {
        outcome.status = ExportOutcome::Status::Cancelled;
        return outcome;
    }
    // When the file already exists, the question defaults to No, and any answer but Yes cancels.
    if (QFileInfo::exists(path) &&
        prompter.message(platform::Prompter::Icon::Warning, kSaveCsvTitle, overwriteCsvQuestion(path),
                         platform::Prompter::Buttons::YesNoDefaultNo) != platform::Prompter::Answer::Yes) {
        outcome.status = ExportOutcome::Status::Cancelled;
        return outcome;
    }
    outcome = exportGroupToCsv(groupFolder, mode, path, progress, encoding);
    reportExport(outcome, prompter);
    // The progress bar is hidden only after the message, and the file is opened only when the
    // export is Done.
    progress.showProgress(false);
    if (outcome.ok())
        desktop.openWithDefaultHandler(path);
    return outcome;
}

} // namespace tool
