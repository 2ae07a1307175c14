/*
 * Keeps the list of honorifics offered to the user and changes one honorific across a group's
 * record files. The list is stored in settings as one line joined by "|", and AddHonorific and
 * RemoveHonorific edit it, showing a message for each outcome. ChangeHonorifics checks its input
 * and asks. It then reads each taken entry, rewrites it through rewrittenRecordBytes and stages
 * the changed bytes in a BatchWriter. The writer is committed whenever it fills or a failure must
 * wait for the entries before it.
 */
#include "listops/honorifics.h"

#include "platform/prompter.h"
#include "store/batchwriter.h"
#include "store/cp932.h"
#include "store/datafolder.h"
#include "store/textfile.h"

#include <cerrno>

namespace listops {
namespace {

using Icon = platform::Prompter::Icon;
using Buttons = platform::Prompter::Buttons;

const QString kCrLf = QStringLiteral("\r\n");
const QChar kSeparator = QLatin1Char('|');

} // namespace

QStringList defaultHonorificList()
{
    return {QStringLiteral("様"), QStringLiteral("御中"), QStringLiteral("殿"), QStringLiteral("宛")};
}

int honorificPlace(const QStringList &list, const QString &text)
{
    // lastIndexOf gives the last position of an exact match, or -1 when the text is not listed.
    return int(list.lastIndexOf(text));
}

QString honorificSettingsLine(const QStringList &list)
{
    return list.join(kSeparator);
}

QStringList honorificListFromSettingsLine(const QString &line)
{
    // An empty line gives the four defaults; splitting it would instead give a list holding one
    // empty string.
    if (line.isEmpty())
        return defaultHonorificList();
    return line.split(kSeparator);
}

bool AddHonorific(QStringList &list, const QString &text, platform::Prompter &prompter, const QString &caption)
{
    if (text.isEmpty()) {
        prompter.message(Icon::Warning, caption, QStringLiteral("追加する敬称を入力してください"));
        return false;
    }
    if (honorificPlace(list, text) >= 0) {
        prompter.message(Icon::Warning, caption, QStringLiteral("すでに登録されています"));
        return false;
    }
    list.append(text);
    prompter.message(Icon::Information, caption, text + QStringLiteral(" を登録しました"));
    return true;
}

bool RemoveHonorific(QStringList &list, const QString &text, platform::Prompter &prompter, const QString &caption)
{
    if (text.isEmpty()) {
        prompter.message(Icon::Warning, caption, QStringLiteral("削除する敬称を入力してください"));
        return false;
    }
    const int place = honorificPlace(list, text);
    if (place < 0) {
        prompter.message(Icon::Warning, caption, QStringLiteral("登録されていません"));
        return false;
    }
    // Only the match at the place found is removed; any other equal entry stays.
    list.removeAt(place);
    prompter.message(Icon::Information, caption, text + QStringLiteral(" を削除しました"));
    return true;
}

QByteArray rewrittenRecordBytes(const QByteArray &fileBytes, int which, const QString &honorific, QString *unmappable,
                                store::AddressRecord *read)
{
    // The file is decoded from code page 932, split into lines and parsed; `read` gets the record
    // before its honorific is replaced.
    store::AddressRecord record = store::parseRecordLines(store::splitLines(store::decodeCp932(fileBytes)));
    if (read)
        *read = record;
    (which == 2 ? record.honorific2 : record.honorific1) = honorific;
    // Any `which` other than 2 sets honorific1. The record is then joined back into lines and
    // encoded, and `unmappable` receives what the encoding could not hold.
    store::Cp932Encoded encoded = store::encodeCp932(store::joinedLines(store::recordLines(record)));
    if (unmappable)
        *unmappable = encoded.unmappable;
    return std::move(encoded.bytes);
}

HonorificChangeOutcome ChangeHonorifics(const HonorificChangeRequest &request, platform::Prompter &prompter,
                                        const QString &caption, const RunHooks &hooks)
{
    HonorificChangeOutcome out;
    // Every check that can stop the run comes before the question, so a warning or No leaves ran
    // false and no file touched.
    if (request.honorific.isEmpty()) {
        prompter.message(Icon::Warning, caption, QStringLiteral("変更する敬称を入力してください"));
        return out;
    }
    if (request.option == BulkOption::None) {
        prompter.message(Icon::Warning, caption, QStringLiteral("変更方式を選択して下さい"));
        return out;
    }
    // Told before anything is asked: a character the record files cannot hold would make
    // every entry fail.
    const QString badCharacters = store::unmappableCp932(request.honorific);
    if (!badCharacters.isEmpty()) {
        prompter.message(Icon::Warning, caption,
                         QStringLiteral("敬称に保存できない文字が含まれています：") + badCharacters);
        return out;
    }
    const QString question = QStringLiteral("このグループの氏名%1の敬称の一括変更を実行しますか?").arg(request.which);
    if (prompter.message(Icon::None, caption, question, Buttons::YesNo) != platform::Prompter::Answer::Yes)
        return out;

    startRun(out, hooks);
    const QString folder = store::GroupFolderPath(request.dataRoot, request.group) + QLatin1Char('/');
    // The rewritten files go to disk a batch at a time; a failure found before the batch is
    // written waits for it, so the closing message names the entries in the list's order.
    store::BatchWriter writer;
    QStringList staged;
    // `staged` runs parallel to the writer's staged files, one per entry, so named[i] is the
    // result for staged[i]. Done and failures for these entries are counted only once the batch is
    // written.
    const auto commit = [&] {
        if (staged.isEmpty())
            return;
        const std::vector<store::BatchWriter::Named> named = writer.commit();
        for (qsizetype i = 0; i < staged.size(); ++i) {
            if (named[size_t(i)].error)
                out.failures.push_back({staged[i], fileErrorReason(named[size_t(i)].error)});
            else
                ++out.done;
        }
        staged.clear();
    };
    QByteArray bytes;
    QString unmappable;
    store::AddressRecord read;
    for (const QString &entry : takenEntries(request.fileG, request.option)) {
        const QString path = folder + entry;
        if (int err = files::readAll(path, bytes)) {
            // The pending batch is committed before this failure is recorded so the report keeps
            // list order; each commit() before a failure below does the same.
            commit();
            out.failures.push_back({entry, fileErrorReason(err)});
            continue;
        }
        const QByteArray rewritten = rewrittenRecordBytes(bytes, request.which, request.honorific, &unmappable, &read);
        // The entry passes through the editor: it is left showing this one's honorifics.
        out.openedAny = true;
        // These are overwritten for every entry read, so the editor ends on the last entry read,
        // even one skipped or failed below.
        out.editorPath = path;
        out.editorHonorific1 = request.which == 1 ? request.honorific : read.honorific1;
        out.editorHonorific2 = request.which == 2 ? request.honorific : read.honorific2;
        // An entry without Name1 is left as it is and counts neither as done nor as a failure.
        if (read[store::Name1].isEmpty())
            continue; // the editor writes no entry without Name1
        if (!unmappable.isEmpty()) {
            // Bytes that did not decode cannot be written back without loss.
            commit();
            out.failures.push_back({entry, QStringLiteral("保存できない文字が含まれています")});
            continue;
        }
        // A file that already reads as it would be written keeps its bytes; rewriting it would
        // change nothing but its time.
        if (rewritten == bytes) {
            // Counted at once: done is only a count, so counting ahead of a pending batch does not
            // disturb the order of the report.
            ++out.done;
            continue;
        }
        if (writer.full())
            commit();
        if (int err = writer.stage(path, rewritten, store::BatchWriter::Put::ReplaceExisting)) {
            commit();
            out.failures.push_back({entry, fileErrorReason(err)});
            continue;
        }
        staged.append(entry);
    }
    // The last, partly filled batch is written before the closing message.
    commit();
    finishRun(out, hooks, prompter, caption, QStringLiteral("一括変更が完了しました"),
              QStringLiteral("一括変更を実行しましたが、変更できなかったデータがあります（%1件）。")
                      .arg(out.failures.size()) +
                  kCrLf + QStringLiteral("それ以外のデータは変更しました。"));
    return out;
}

} // namespace listops
