#include "listops/groupops.h"

#include "picture/picturename.h"
#include "platform/prompter.h"
#include "store/batchwriter.h"
#include "store/datafolder.h"
#include "store/errorreasons.h"
#include "store/record.h"
#include "store/recordnames.h"
#include "store/textfile.h"

#include <QFile>
#include <QSet>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace listops {
namespace {

using Icon = platform::Prompter::Icon;
using Buttons = platform::Prompter::Buttons;

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kReportLines = 20;

QString pictureItem(const QString &entry)
{
    return entry + QStringLiteral("（写真）");
}

} // namespace

QStringList takenEntries(const QStringList &fileG, BulkOption option)
{
    if (option == BulkOption::All)
        return fileG;
    QStringList out;
    if (option == BulkOption::None)
        return out;
    for (const QString &e : fileG)
        if (!e.startsWith(store::kUnchecked))
            out.append(e);
    return out;
}

QString fileErrorReason(int errnoValue)
{
    return store::errorReason(errnoValue, store::ErrorUse::FileOperation);
}

void startRun(BulkOutcome &outcome, const RunHooks &hooks)
{
    outcome.ran = true;
    if (hooks.setBusy)
        hooks.setBusy(true);
}

void finishRun(const BulkOutcome &outcome, const RunHooks &hooks, platform::Prompter &prompter, const QString &caption,
               const QString &doneText, const QString &failureLead)
{
    if (hooks.setBusy)
        hooks.setBusy(false);
    if (hooks.beforeReport)
        hooks.beforeReport(outcome);
    if (outcome.failures.empty())
        prompter.message(Icon::None, caption, doneText);
    else
        prompter.message(Icon::Warning, caption, failureReportText(failureLead, outcome.failures));
}

QString failureReportText(const QString &lead, const std::vector<BulkFailure> &failures)
{
    QString text = lead;
    const int n = int(failures.size());
    for (int i = 0; i < n && i < kReportLines; ++i)
        text += kCrLf + failures[size_t(i)].entry + QStringLiteral("：") + failures[size_t(i)].reason;
    if (n > kReportLines)
        text += kCrLf + QStringLiteral("ほか%1件").arg(n - kReportLines);
    return text;
}

namespace files {

int readAll(const QString &path, QByteArray &out)
{
    return store::readWholeFile(path, out);
}

} // namespace files

RenameOutcome RenameGroup(const QStringList &groupNames, int currentGroup, const QString &typedName)
{
    RenameOutcome out;
    // A line break would split the names file and shift every later group's name.
    QString name = store::withoutLineBreaks(typedName);
    name.remove(QLatin1Char('\n'));
    out.newName = store::MakeSafeName(name);
    out.groupNames = groupNames;
    if (currentGroup >= 0 && currentGroup < out.groupNames.size())
        out.groupNames[currentGroup] = out.newName;
    return out;
}

BulkOutcome BulkCopy(const BulkCopyRequest &request, platform::Prompter &prompter, const QString &caption,
                     const RunHooks &hooks)
{
    BulkOutcome out;
    if (request.targetGroup == request.sourceGroup) {
        prompter.message(Icon::Warning, caption, QStringLiteral("同じグループへのコピーはできません"));
        return out;
    }
    if (request.option == BulkOption::None) {
        prompter.message(Icon::Warning, caption, QStringLiteral("コピー方式を選択して下さい"));
        return out;
    }
    const QString question =
        QStringLiteral(
            "一括コピーを実行します。すでにコピー先に同じお名前のデータが存在する場合は上書きコピーされます。") +
        kCrLf + QStringLiteral("コピーを実行しますか？");
    if (prompter.message(Icon::None, caption, question, Buttons::YesNo) != platform::Prompter::Answer::Yes)
        return out;

    startRun(out, hooks);
    out.changedGroup = request.targetGroup;
    const QString sourceFolder = store::GroupFolderPath(request.dataRoot, request.sourceGroup) + QLatin1Char('/');
    const QString targetFolder = store::GroupFolderPath(request.dataRoot, request.targetGroup) + QLatin1Char('/');
    // One look at the target and at the pictures spares a failing call per entry for the
    // many entries that have no twin and no picture. The look at the target follows what the
    // run itself copies and deletes, so an entry of the other mark later in the list replaces a
    // copy made earlier in the run.
    const QStringList targetNames = store::ListGroupFolder(targetFolder);
    QSet<QString> inTarget(targetNames.cbegin(), targetNames.cend());
    const QString pictureFolder = picture::PictureFolderPath(request.dataRoot);
    const QStringList pictureNames = store::ListGroupFolder(pictureFolder);
    const QSet<QString> pictures(pictureNames.cbegin(), pictureNames.cend());

    // The copies and their pictures go to disk a batch at a time. What follows a copy (the
    // other mark's entry removed, the outcome told) waits until the batch has its names.
    store::BatchWriter writer;
    struct Pending
    {
        QString entry;
        int pictureError = 0; // a picture that could not be read
        bool picture = false; // a picture staged after the entry's file
    };
    std::vector<Pending> pending;
    QSet<QString> staged;
    const auto commit = [&] {
        if (pending.empty())
            return;
        const std::vector<store::BatchWriter::Named> named = writer.commit();
        size_t at = 0;
        for (const Pending &p : pending) {
            const int err = named[at++].error;
            const int pictureErr = p.picture ? named[at++].error : p.pictureError;
            if (err) {
                out.failures.push_back({p.entry, fileErrorReason(err)});
                continue;
            }
            out.replacedOrRemoved.append(p.entry);
            inTarget.insert(p.entry);
            bool complete = true;
            // The copy keeps its mark and replaced a same-mark entry in one step; an entry of
            // the other mark goes only now that the copy is on disk, so a failure never loses it.
            const QChar mark = p.entry.isEmpty() ? QChar() : p.entry[0];
            if (mark == store::kChecked || mark == store::kUnchecked) {
                const QString twin =
                    store::withMark(p.entry, mark == store::kChecked ? store::kUnchecked : store::kChecked);
                if (inTarget.contains(twin)) {
                    if (int removeErr = writer.remove(targetFolder + twin)) {
                        out.failures.push_back({twin + QStringLiteral("（コピー先）"), fileErrorReason(removeErr)});
                        complete = false;
                    } else {
                        inTarget.remove(twin);
                        out.replacedOrRemoved.append(twin);
                    }
                }
            }
            if (pictureErr) {
                out.failures.push_back({pictureItem(p.entry), fileErrorReason(pictureErr)});
                complete = false;
            }
            if (complete)
                ++out.done;
        }
        pending.clear();
        staged.clear();
        writer.commit(); // the removals on disk
    };
    QByteArray bytes;
    for (const QString &entry : takenEntries(request.fileG, request.option)) {
        // An entry and its twin of the other mark in one batch would each remove the other's copy.
        const QChar mark = entry.isEmpty() ? QChar() : entry[0];
        if (staged.contains(store::withMark(entry, mark == store::kChecked ? store::kUnchecked : store::kChecked)) ||
            writer.staged() + 2 > writer.capacity())
            commit();
        int err = files::readAll(sourceFolder + entry, bytes);
        if (!err)
            err = writer.stage(targetFolder + entry, bytes);
        if (err) {
            commit(); // the report keeps the list's order
            out.failures.push_back({entry, fileErrorReason(err)});
            continue;
        }
        Pending p{entry};
        const QString sourcePicture = picture::PictureFileName(request.dataRoot, request.sourceGroup, entry);
        if (pictures.contains(sourcePicture.mid(pictureFolder.size() + 1))) {
            p.pictureError = files::readAll(sourcePicture, bytes);
            if (p.pictureError == 0) {
                p.pictureError =
                    writer.stage(picture::PictureFileName(request.dataRoot, request.targetGroup, entry), bytes);
                p.picture = p.pictureError == 0;
                if (p.picture)
                    writer.bindToPrevious();
            } else if (p.pictureError == ENOENT) {
                p.pictureError = 0;
            }
        }
        pending.push_back(p);
        staged.insert(entry);
    }
    commit();
    finishRun(out, hooks, prompter, caption, QStringLiteral("一括コピーが完了しました"),
              QStringLiteral("一括コピーを実行しましたが、コピーできなかったデータがあります（%1件）。")
                      .arg(out.failures.size()) +
                  kCrLf +
                  QStringLiteral("コピーできなかったデータは、コピー先の同じお名前のデータが元のまま残っています。"));
    return out;
}

BulkOutcome BulkDelete(const BulkDeleteRequest &request, platform::Prompter &prompter, const QString &caption,
                       const RunHooks &hooks)
{
    BulkOutcome out;
    if (request.option == BulkOption::None) {
        prompter.message(Icon::Warning, caption, QStringLiteral("削除方式を選択して下さい"));
        return out;
    }
    if (prompter.message(Icon::None, caption, QStringLiteral("一括削除を実行しますか？"), Buttons::YesNo) !=
        platform::Prompter::Answer::Yes)
        return out;

    startRun(out, hooks);
    out.changedGroup = request.group;
    const QString folder = store::GroupFolderPath(request.dataRoot, request.group) + QLatin1Char('/');
    // The folders are flushed once a batch of files is gone.
    store::BatchWriter writer;
    for (const QString &entry : takenEntries(request.fileG, request.option)) {
        if (writer.full())
            writer.commit();
        if (int err = writer.remove(folder + entry)) {
            // The picture stays with an entry that stays.
            out.failures.push_back({entry, fileErrorReason(err)});
            continue;
        }
        out.replacedOrRemoved.append(entry);
        if (int err = writer.remove(picture::PictureFileName(request.dataRoot, request.group, entry))) {
            out.failures.push_back({pictureItem(entry), fileErrorReason(err)});
            continue;
        }
        ++out.done;
    }
    writer.commit();
    finishRun(out, hooks, prompter, caption, QStringLiteral("一括削除が完了しました"),
              QStringLiteral("一括削除を実行しましたが、削除できなかったデータがあります（%1件）。")
                  .arg(out.failures.size()));
    return out;
}

QStringList RefreshList(const QString &dataRoot, int group)
{
    return store::ListGroupFolder(store::GroupFolderPath(dataRoot, group));
}

} // namespace listops
