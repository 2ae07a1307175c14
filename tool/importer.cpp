#include "tool/importer.h"

#include "platform/prompter.h"
#include "platform/sessionend.h"
#include "store/cp932.h"
#include "store/record.h"
#include "store/recordnames.h"
#include "store/textfile.h"
#include "tool/groupentries.h"
#include "tool/toolmessages.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <functional>

namespace tool {

using Icon = platform::Prompter::Icon;
using Buttons = platform::Prompter::Buttons;
using Answer = platform::Prompter::Answer;

void RowParser::lineBreak()
{
    if (column_ == kMemoColumn)
        row_.cells[kMemoColumn] += QLatin1Char('\r');
}

void RowParser::put(QChar ch, QChar previous, bool first)
{
    switch (ch.unicode()) {
    case u'\t':
        if (column_ == kMemoColumn) {
            if (first || previous != QLatin1Char('\t'))
                lineBreak();
        } else {
            ++column_;
        }
        break;
    case u'\n':
        if (!first && previous != QLatin1Char('\r'))
            lineBreak();
        break;
    default:
        row_.cells[size_t(column_)] += ch;
        break;
    }
}

void RowParser::putText(QStringView text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype j = i;
        while (j < n && text[j] != QLatin1Char('\t') && text[j] != QLatin1Char('\n'))
            ++j;
        if (j > i) {
            row_.cells[size_t(column_)] += text.mid(i, j - i);
            i = j;
            continue;
        }
        put(text[i], i > 0 ? text[i - 1] : QChar(), i == 0);
        ++i;
    }
}

ImportRow::Kind classifyRow(const QString &name1)
{
    if (name1.isEmpty())
        return ImportRow::Kind::Failed;
    if (name1.contains(QStringLiteral("氏名")) || name1.contains(QStringLiteral("名前")))
        return ImportRow::Kind::Header;
    return ImportRow::Kind::Record;
}

ImportRow RowParser::takeRow()
{
    ImportRow row = std::move(row_);
    row_ = ImportRow();
    column_ = 0;
    row.kind = classifyRow(row.cells[store::Name1]);
    return row;
}

std::vector<ImportRow> parseCsvLines(const QStringList &lines)
{
    std::vector<ImportRow> rows;
    rows.reserve(size_t(lines.size()));
    RowParser parser;
    for (QString line : lines) {
        line.replace(QLatin1Char(','), QLatin1Char('\t'));
        line.remove(QLatin1Char('"'));
        parser.putText(line);
        rows.push_back(parser.takeRow());
    }
    return rows;
}

ClipboardRows parseClipboardText(const QString &text)
{
    ClipboardRows out;
    out.lineEnds = int(text.count(QLatin1String("\r\n")));
    RowParser parser;
    for (qsizetype i = 0; i < text.size() && int(out.rows.size()) < out.lineEnds; ++i) {
        const QChar ch = text[i];
        if (ch == QLatin1Char('\r')) {
            out.rows.push_back(parser.takeRow());
            continue;
        }
        parser.put(ch, i > 0 ? text[i - 1] : QChar(), i == 0);
    }
    return out;
}

QString clipboardRowEnds(const QString &text)
{
    if (text.contains(QLatin1Char('\r')) || !text.contains(QLatin1Char('\n')))
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 16);
    bool quoted = false;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('"'))
            quoted = !quoted;
        if (ch == QLatin1Char('\n') && !quoted)
            out += QLatin1Char('\r');
        out += ch;
    }
    return out;
}

QString fileNameOf(const QString &name1)
{
    QString safe = store::MakeSafeName(name1);
    safe.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return safe;
}

QStringList importedRecordLines(const ImportRow &row)
{
    QStringList lines;
    lines.reserve(30);
    for (int i = store::PostalCode; i <= store::Data2; ++i)
        lines.append(row.cells[size_t(i)]);
    lines.append(store::kRecordHeader);
    for (int i = store::Data3; i <= store::IndexMark; ++i)
        lines.append(row.cells[size_t(i)]);
    lines.append(row.cells[kMemoColumn].split(QLatin1Char('\r')));
    lines.append(store::kTextEnd);
    return lines;
}

namespace {

// The record file bytes of every row to be written, encoded before anything is written so
// that a character code page 932 cannot hold stops the import while nothing has changed.
struct EncodedRows
{
    std::vector<QByteArray> bytes; // one per row; empty for rows that are not written
    QString unmappable;            // the characters, each once
    QString firstName;             // Name1 of the first row holding one
};

EncodedRows encodeRows(const std::vector<ImportRow> &rows)
{
    EncodedRows out;
    out.bytes.resize(rows.size());
    QString text;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ImportRow &row = rows[i];
        if (row.kind != ImportRow::Kind::Record)
            continue;
        text.clear();
        for (const QString &l : importedRecordLines(row)) {
            text += l;
            text += kCrLf;
        }
        store::Cp932Encoded encoded = store::encodeCp932(text);
        if (!encoded.ok()) {
            for (const QChar c : encoded.unmappable)
                if (!out.unmappable.contains(c))
                    out.unmappable += c;
            if (out.firstName.isEmpty())
                out.firstName = row.cells[store::Name1];
        }
        out.bytes[i] = std::move(encoded.bytes);
    }
    return out;
}

bool askToStart(platform::Prompter &prompter)
{
    return prompter.message(Icon::Warning, kImportTitle, importStartQuestion(), Buttons::YesNo) == Answer::Yes;
}

void endRun(const QString &groupFolder, GroupEntries &entries, ProgressSink &progress)
{
    progress.showProgress(false);
    entries.load(groupFolder);
}

// Shows the empty progress bar and asks the start question; on No the run ends as it began.
bool beginRun(const QString &groupFolder, GroupEntries &entries, platform::Prompter &prompter, ProgressSink &progress)
{
    progress.setProgress(0);
    progress.showProgress(true);
    if (askToStart(prompter))
        return true;
    endRun(groupFolder, entries, progress);
    return false;
}

// Writes the record rows, asking about namesakes; the fraction callback gives the progress after
// row i.
template <typename Fraction>
ImportOutcome importRows(const QString &groupFolder, GroupEntries &entries, const std::vector<ImportRow> &rows,
                         const EncodedRows &encoded, platform::Prompter &prompter, ProgressSink &progress,
                         Fraction fraction)
{
    ImportOutcome outcome;
    outcome.rows = int(rows.size());
    const platform::StopScope stopScope;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The session ending stops the run here, between two rows; the rows before it are kept.
        if (platform::stopRequested()) {
            outcome.rows = int(i);
            outcome.status = ImportOutcome::Status::Stopped;
            break;
        }
        const ImportRow &row = rows[i];
        progress.setProgress(fraction(i));
        if (row.kind == ImportRow::Kind::Failed) {
            ++outcome.failed;
            continue;
        }
        if (row.kind == ImportRow::Kind::Header) {
            ++outcome.headers;
            continue;
        }
        progress.rowStarted();
        const QString &name1 = row.cells[store::Name1];
        const QString name = fileNameOf(name1);
        const QStringList matches = entries.matching(name);
        QString target;
        for (const QString &match : matches) {
            if (prompter.message(Icon::Question, kCaption, overwriteRecordQuestion(name1, match), Buttons::YesNo) ==
                Answer::Yes) {
                target = match;
                break;
            }
        }
        if (target.isEmpty()) {
            target = entries.newEntryName(name);
            if (!matches.isEmpty())
                prompter.message(Icon::Information, kCaption, namesakeText(target));
        }
        const QByteArray &bytes = encoded.bytes[i];
        const QString path = groupFolder + QLatin1Char('/') + target;
        const store::WriteResult written = store::writeFileSafely(path, bytes);
        if (!written.ok()) {
            prompter.message(Icon::Warning, kImportTitle, importStoppedText(written.error));
            outcome.status = ImportOutcome::Status::Failed;
            return outcome;
        }
        const bool added = entries.put(target, bytes.size());
        progress.entryWritten(entries, target, added);
    }
    return outcome;
}

ImportOutcome stopped(ImportOutcome::Status status)
{
    ImportOutcome o;
    o.status = status;
    return o;
}

ImportOutcome finish(const QString &groupFolder, GroupEntries &entries, const std::vector<ImportRow> &rows,
                     platform::Prompter &prompter, ProgressSink &progress,
                     const std::function<double(size_t)> &fraction)
{
    const EncodedRows encoded = encodeRows(rows);
    if (!encoded.unmappable.isEmpty()) {
        prompter.message(Icon::Warning, kImportTitle, importUnmappableText(encoded.unmappable, encoded.firstName));
        endRun(groupFolder, entries, progress);
        return stopped(ImportOutcome::Status::Unmappable);
    }
    entries.load(groupFolder);
    ImportOutcome outcome = importRows(groupFolder, entries, rows, encoded, prompter, progress, fraction);
    if (outcome.ok())
        prompter.message(Icon::Information, kImportTitle, importCountsText(outcome.succeeded(), outcome.failed));
    else if (outcome.status == ImportOutcome::Status::Stopped)
        prompter.message(Icon::Warning, kImportTitle, importInterruptedText(outcome.succeeded(), outcome.failed));
    endRun(groupFolder, entries, progress);
    return outcome;
}

} // namespace

ImportOutcome runFileImport(const QString &groupFolder, GroupEntries &entries, const QString &path,
                            platform::Prompter &prompter, ProgressSink &progress)
{
    const auto lines = QFileInfo(path).isFile() ? store::readTextLines(path) : std::nullopt;
    if (!lines) {
        prompter.message(Icon::Warning, kImportTitle, unreadableFileText(path));
        return stopped(ImportOutcome::Status::Unreadable);
    }
    const auto nonEmpty = std::count_if(lines->cbegin(), lines->cend(), [](const QString &l) { return !l.isEmpty(); });
    if (nonEmpty == 0) {
        prompter.message(Icon::Warning, kImportTitle, emptyFileText(path));
        return stopped(ImportOutcome::Status::NoData);
    }
    if (!beginRun(groupFolder, entries, prompter, progress))
        return stopped(ImportOutcome::Status::Cancelled);
    const std::vector<ImportRow> rows = parseCsvLines(*lines);
    return finish(groupFolder, entries, rows, prompter, progress,
                  [nonEmpty](size_t i) { return std::min(1.0, double(i + 1) / double(nonEmpty)); });
}

ImportOutcome runClipboardImport(const QString &groupFolder, GroupEntries &entries, const QString &clipboardText,
                                 platform::Prompter &prompter, ProgressSink &progress)
{
    QString text = clipboardRowEnds(clipboardText);
    text.remove(QLatin1Char('"'));
    if (text.isEmpty()) {
        prompter.message(Icon::Information, kImportTitle, kReadManual);
        return stopped(ImportOutcome::Status::NoData);
    }
    if (!beginRun(groupFolder, entries, prompter, progress))
        return stopped(ImportOutcome::Status::Cancelled);
    const ClipboardRows parsed = parseClipboardText(text);
    progress.setProgress(0.5);
    if (parsed.lineEnds == 0) {
        prompter.message(Icon::Warning, kImportTitle, noRowsText());
        endRun(groupFolder, entries, progress);
        return stopped(ImportOutcome::Status::NoData);
    }
    const double total = double(parsed.rows.size());
    return finish(groupFolder, entries, parsed.rows, prompter, progress,
                  [total](size_t i) { return 0.5 + 0.5 * double(i + 1) / total; });
}

} // namespace tool
