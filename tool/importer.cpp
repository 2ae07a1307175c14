#include "tool/importer.h"

#include "platform/prompter.h"
#include "platform/sessionend.h"
#include "store/cp932.h"
#include "store/record.h"
#include "store/recordlayout.h"
#include "store/recordnames.h"
#include "store/textfile.h"
#include "tool/groupentries.h"
#include "tool/postalfill.h"
#include "tool/textsource.h"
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

ImportRow::Kind rowKind(const ImportRow &row)
{
    const ImportRow::Kind kind = classifyRow(row.cells[store::Name1]);
    if (kind == ImportRow::Kind::Record && fileNameOf(row.cells[store::Name1]).isEmpty())
        return ImportRow::Kind::Failed;
    return kind;
}

ImportRow RowParser::takeRow()
{
    ImportRow row = std::move(row_);
    row_ = ImportRow();
    column_ = 0;
    row.kind = rowKind(row);
    return row;
}

ImportRow csvLineRow(QString line)
{
    line.replace(QLatin1Char(','), QLatin1Char('\t'));
    line.remove(QLatin1Char('"'));
    RowParser parser;
    parser.putText(line);
    return parser.takeRow();
}

std::vector<ImportRow> parseCsvLines(const QStringList &lines)
{
    std::vector<ImportRow> rows;
    rows.reserve(size_t(lines.size()));
    for (const QString &line : lines)
        rows.push_back(csvLineRow(line));
    return rows;
}

namespace {

// The rows of an import, gone through once to check them and once more to write them.
class RowSource
{
public:
    virtual ~RowSource() = default;
    virtual bool rewind() = 0;
    virtual bool next(ImportRow &row) = 0;
    // When a read failed (the rows end there, though the source goes on): the message naming
    // the source. Empty when the rows ended with the source.
    virtual QString readFailure() const { return {}; }
};

// The lines of a file, one row each.
class FileRows : public RowSource
{
public:
    FileRows(TextLineReader &reader, const QString &path) : reader_(reader), path_(path) {}
    bool rewind() override { return reader_.rewind(); }
    bool next(ImportRow &row) override
    {
        if (!reader_.next(line_))
            return false;
        if (!line_.isEmpty())
            ++nonEmpty_;
        row = csvLineRow(line_);
        return true;
    }
    qint64 nonEmptyLines() const { return nonEmpty_; }
    QString readFailure() const override { return reader_.error() ? unreadableFileText(path_) : QString(); }

private:
    TextLineReader &reader_;
    const QString &path_;
    QString line_;
    qint64 nonEmpty_ = 0;
};

// Clipboard text (double quotes removed): every CR ends a row, and the rows stop after as many
// as the text has CR LF pairs.
class ClipboardTextRows : public RowSource
{
public:
    explicit ClipboardTextRows(const QString &text) : text_(text), lineEnds_(int(text.count(QLatin1String("\r\n")))) {}
    int lineEnds() const { return lineEnds_; }
    bool rewind() override
    {
        at_ = 0;
        taken_ = 0;
        parser_ = RowParser();
        return true;
    }
    bool next(ImportRow &row) override
    {
        for (; at_ < text_.size() && taken_ < lineEnds_; ++at_) {
            const QChar ch = text_[at_];
            if (ch == QLatin1Char('\r')) {
                ++at_;
                ++taken_;
                row = parser_.takeRow();
                return true;
            }
            parser_.put(ch, at_ > 0 ? text_[at_ - 1] : QChar(), at_ == 0);
        }
        return false;
    }

private:
    const QString &text_;
    int lineEnds_;
    qsizetype at_ = 0;
    int taken_ = 0;
    RowParser parser_;
};

} // namespace

ClipboardRows parseClipboardText(const QString &text)
{
    ClipboardRows out;
    ClipboardTextRows source(text);
    out.lineEnds = source.lineEnds();
    ImportRow row;
    while (source.next(row))
        out.rows.push_back(std::move(row));
    return out;
}

QString clipboardRowEnds(const QString &text, bool *splitEverywhere)
{
    if (splitEverywhere)
        *splitEverywhere = false;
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
    if (!quoted)
        return out;
    // An unclosed quote: no row may disappear into it.
    if (splitEverywhere)
        *splitEverywhere = true;
    out = text;
    return out.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QString fileNameOf(const QString &name1)
{
    QString safe = store::MakeSafeName(name1);
    safe.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return store::fittedNamePart(safe);
}

QStringList importedRecordLines(const ImportRow &row)
{
    return store::importedRecordLines(row.cells);
}

namespace {

store::Cp932Encoded encodedRecord(const ImportRow &row)
{
    return store::encodeCp932(store::joinedLines(importedRecordLines(row)));
}

// The row as the options make it, classified again. True when its address came from its
// postal code.
bool prepare(ImportRow &row, const ImportOptions &options)
{
    if (options.adjustRow) {
        options.adjustRow(row);
        row.kind = rowKind(row);
    }
    return options.fillPostal && row.kind == ImportRow::Kind::Record && fillAddressFromPostalCode(row);
}

// What the first pass learns: the rows, and the characters no record file can hold.
struct Checked
{
    int rows = 0;
    QString unmappable; // the characters, each once
    QString firstName;  // Name1 of the first row holding one
};

Checked checkRows(RowSource &source, const ImportOptions &options)
{
    Checked out;
    ImportRow row;
    while (source.next(row)) {
        prepare(row, options);
        ++out.rows;
        if (row.kind != ImportRow::Kind::Record)
            continue;
        const QString lost = store::unmappableCp932(store::joinedLines(importedRecordLines(row)));
        if (lost.isEmpty())
            continue;
        for (const QChar c : lost)
            if (!out.unmappable.contains(c))
                out.unmappable += c;
        if (out.firstName.isEmpty())
            out.firstName = row.cells[store::Name1];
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

// The existing entry a row replaces, or empty for a new entry.
QString entryToReplace(const QString &name1, const QString &name, const QStringList &matches,
                       const ImportOptions &options, platform::Prompter &prompter)
{
    for (const QString &match : matches) {
        switch (options.onMatch) {
        case MatchPolicy::Ask:
            if (prompter.message(Icon::Question, kCaption, overwriteRecordQuestion(name1, match), Buttons::YesNo) ==
                Answer::Yes)
                return match;
            break;
        case MatchPolicy::OverwriteSameName:
            if (store::namePart(match) == name)
                return match;
            break;
        case MatchPolicy::Number:
            return QString();
        }
    }
    return QString();
}

// The rows written into a batch and waiting for their names. The rows' files are flushed to
// disk together and then named in row order; what a row shows the user (the namesake notice,
// the list) comes once it has its name.
class RowBatch
{
public:
    RowBatch(const QString &groupFolder, GroupEntries &entries, platform::Prompter &prompter, ProgressSink &progress,
             ImportOutcome &outcome)
        : folder_(groupFolder), entries_(entries), prompter_(prompter), progress_(progress), outcome_(outcome)
    {
    }

    // Stages row i's file: a new entry under target (or the next free number when another
    // program takes it meanwhile), or the replacement of the existing entry target. 0, or the
    // errno value (nothing staged).
    int stage(int i, const QString &name1, const QString &name, const QString &target, bool replaces, bool namesakes,
              bool filled, const QByteArray &bytes)
    {
        const int err = replaces ? writer_.stage(folder_ + QLatin1Char('/') + target, bytes,
                                                 store::BatchWriter::Put::ReplaceExisting)
                                 : store::StageNewRecordFile(writer_, folder_, name, target, bytes);
        if (err)
            return err;
        // Later rows choose their names against this one already.
        const bool added = entries_.put(target, bytes.size());
        rows_.push_back({i, name1, target, replaces, namesakes, filled, added, bytes.size()});
        return 0;
    }
    bool full() const { return writer_.full(); }

    // Commits the batch. False when a row could not be stored: the run stops there with its
    // message, the rows before it stored.
    bool commit()
    {
        if (rows_.empty())
            return true;
        const std::vector<store::BatchWriter::Named> named = writer_.commit(store::BatchWriter::OnFailure::Stop);
        std::vector<Pending> rows;
        rows.swap(rows_);
        for (size_t k = 0; k < rows.size(); ++k) {
            const Pending &row = rows[k];
            if (named[k].error) {
                stopAt(row.row, row.name1, row.target, named[k].error);
                return false;
            }
            const QString &written = named[k].fileName;
            if (!row.replaces && (row.namesakes || written != row.target))
                prompter_.message(Icon::Information, kCaption, namesakeText(written));
            ++outcome_.stored;
            if (row.filled)
                ++outcome_.filledAddresses;
            const bool added = written == row.target ? row.added : entries_.put(written, row.size);
            progress_.entryWritten(entries_, written, added);
        }
        return true;
    }

    // The run stops at row i (its file named `target` could not be written).
    void stopAt(int i, const QString &name1, const QString &target, int err)
    {
        const QString error = store::writeErrorText(folder_ + QLatin1Char('/') + target, err);
        prompter_.message(Icon::Warning, kImportTitle, importStoppedText(error, outcome_.stored, i + 1, name1));
        outcome_.status = ImportOutcome::Status::Failed;
    }

private:
    struct Pending
    {
        int row;
        QString name1;
        QString target;
        bool replaces;
        bool namesakes;
        bool filled;
        bool added;
        qint64 size;
    };
    const QString &folder_;
    GroupEntries &entries_;
    platform::Prompter &prompter_;
    ProgressSink &progress_;
    ImportOutcome &outcome_;
    store::BatchWriter writer_;
    std::vector<Pending> rows_;
};

// The second pass: writes the record rows, asking about namesakes; fraction gives the progress
// after row i. The files go to disk a batch at a time.
ImportOutcome writeRows(const QString &groupFolder, GroupEntries &entries, RowSource &source, int rowCount,
                        const ImportOptions &options, platform::Prompter &prompter, ProgressSink &progress,
                        const std::function<double(int)> &fraction)
{
    ImportOutcome outcome;
    outcome.rows = rowCount;
    const platform::StopScope stopScope;
    RowBatch batch(groupFolder, entries, prompter, progress, outcome);
    ImportRow row;
    int i = 0;
    for (; source.next(row); ++i) {
        // The session ending stops the run here, between two rows; the rows before it are kept.
        if (platform::stopRequested()) {
            outcome.rows = i;
            outcome.status = ImportOutcome::Status::Stopped;
            break;
        }
        const bool filled = prepare(row, options);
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
        // A row with namesakes may ask and tells the name it got: the rows before it are
        // stored first, so the messages keep the rows' order.
        if (!matches.isEmpty() && !batch.commit())
            return outcome;
        const QString replaced = entryToReplace(name1, name, matches, options, prompter);
        const QString target = replaced.isEmpty() ? entries.newEntryName(name) : replaced;
        if (const int err = batch.stage(i, name1, name, target, !replaced.isEmpty(), !matches.isEmpty(), filled,
                                        encodedRecord(row).bytes)) {
            if (batch.commit())
                batch.stopAt(i, name1, target, err);
            return outcome;
        }
        if ((!matches.isEmpty() || batch.full()) && !batch.commit())
            return outcome;
    }
    if (!batch.commit())
        return outcome;
    // A read that failed ends the run at the rows read before it, all of them stored.
    if (outcome.status == ImportOutcome::Status::Done && !source.readFailure().isEmpty()) {
        outcome.rows = i;
        outcome.status = ImportOutcome::Status::Unreadable;
    }
    return outcome;
}

// The source could not be read to its end: its message with the counts of the rows stored
// before that.
QString readFailedText(const RowSource &source, const ImportOutcome &outcome)
{
    return source.readFailure() + kCrLf + importCountsText(outcome.succeeded(), outcome.failed);
}

ImportOutcome stopped(ImportOutcome::Status status)
{
    ImportOutcome o;
    o.status = status;
    return o;
}

// Both passes over the rows, after the start question.
template <typename Fraction>
ImportOutcome importFrom(const QString &groupFolder, GroupEntries &entries, RowSource &source,
                         const ImportOptions &options, platform::Prompter &prompter, ProgressSink &progress,
                         Fraction &&makeFraction, const std::function<QString(const ImportOutcome &)> &resultText)
{
    const Checked checked = checkRows(source, options);
    if (!checked.unmappable.isEmpty()) {
        prompter.message(Icon::Warning, kImportTitle, importUnmappableText(checked.unmappable, checked.firstName));
        endRun(groupFolder, entries, progress);
        return stopped(ImportOutcome::Status::Unmappable);
    }
    // A file that cannot be read again to the end is told before anything is written.
    if (!source.readFailure().isEmpty() || !source.rewind()) {
        prompter.message(Icon::Warning, kImportTitle, readFailedText(source, ImportOutcome()));
        endRun(groupFolder, entries, progress);
        return stopped(ImportOutcome::Status::Unreadable);
    }
    entries.load(groupFolder);
    ImportOutcome outcome =
        writeRows(groupFolder, entries, source, checked.rows, options, prompter, progress, makeFraction(checked));
    if (outcome.ok())
        prompter.message(Icon::Information, kImportTitle,
                         resultText(outcome) +
                             (options.fillPostal ? kCrLf + postalFilledText(outcome.filledAddresses) : QString()));
    else if (outcome.status == ImportOutcome::Status::Stopped)
        prompter.message(Icon::Warning, kImportTitle, importInterruptedText(outcome.succeeded(), outcome.failed));
    else if (outcome.status == ImportOutcome::Status::Unreadable)
        prompter.message(Icon::Warning, kImportTitle, readFailedText(source, outcome));
    endRun(groupFolder, entries, progress);
    return outcome;
}

QString countsText(const ImportOutcome &o)
{
    return importCountsText(o.succeeded(), o.failed);
}

} // namespace

ImportOutcome runFileImport(const QString &groupFolder, GroupEntries &entries, const QString &path,
                            platform::Prompter &prompter, ProgressSink &progress, const ImportOptions &options)
{
    return runFileImport(groupFolder, entries, path, nullptr, prompter, progress, options);
}

ImportOutcome runFileImport(const QString &groupFolder, GroupEntries &entries, const QString &path,
                            std::unique_ptr<QIODevice> device, platform::Prompter &prompter, ProgressSink &progress,
                            const ImportOptions &options)
{
    TextLineReader reader;
    if ((device ? reader.open(std::move(device)) : reader.open(path)) != 0) {
        prompter.message(Icon::Warning, kImportTitle, unreadableFileText(path));
        return stopped(ImportOutcome::Status::Unreadable);
    }
    if (!reader.shape().hasText()) {
        prompter.message(Icon::Warning, kImportTitle, emptyFileText(path));
        return stopped(ImportOutcome::Status::NoData);
    }
    if (!beginRun(groupFolder, entries, prompter, progress))
        return stopped(ImportOutcome::Status::Cancelled);
    FileRows rows(reader, path);
    return importFrom(
        groupFolder, entries, rows, options, prompter, progress,
        [&rows](const Checked &) {
            const double nonEmpty = double(qMax<qint64>(1, rows.nonEmptyLines()));
            return [nonEmpty](int i) { return std::min(1.0, double(i + 1) / nonEmpty); };
        },
        countsText);
}

ImportOutcome runClipboardImport(const QString &groupFolder, GroupEntries &entries, const QString &clipboardText,
                                 platform::Prompter &prompter, ProgressSink &progress, const ImportOptions &options)
{
    bool splitEverywhere = false;
    QString text = clipboardRowEnds(clipboardText, &splitEverywhere);
    text.remove(QLatin1Char('"'));
    if (text.isEmpty()) {
        prompter.message(Icon::Information, kImportTitle, kReadManual);
        return stopped(ImportOutcome::Status::NoData);
    }
    if (!beginRun(groupFolder, entries, prompter, progress))
        return stopped(ImportOutcome::Status::Cancelled);
    ClipboardTextRows rows(text);
    progress.setProgress(0.5);
    if (rows.lineEnds() == 0) {
        prompter.message(Icon::Warning, kImportTitle, noRowsText());
        endRun(groupFolder, entries, progress);
        return stopped(ImportOutcome::Status::NoData);
    }
    return importFrom(
        groupFolder, entries, rows, options, prompter, progress,
        [](const Checked &checked) {
            const double total = double(qMax(1, checked.rows));
            return [total](int i) { return 0.5 + 0.5 * double(i + 1) / total; };
        },
        [splitEverywhere](const ImportOutcome &o) {
            return splitEverywhere ? importCountsWithRowsText(o.succeeded(), o.failed, o.rows) : countsText(o);
        });
}

} // namespace tool
