#include "listops/groupops.h"

#include "picture/picturename.h"
#include "platform/prompter.h"
#include "store/datafolder.h"
#include "store/record.h"
#include "store/recordnames.h"
#include "store/textfile.h"

#include <QFile>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace listops {
namespace {

using Icon = platform::Prompter::Icon;
using Buttons = platform::Prompter::Buttons;

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kReportLines = 20;

void setBusy(const RunHooks &hooks, bool busy)
{
    if (hooks.setBusy)
        hooks.setBusy(busy);
}

void beforeReport(const RunHooks &hooks, const BulkOutcome &outcome)
{
    if (hooks.beforeReport)
        hooks.beforeReport(outcome);
}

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
    switch (errnoValue) {
    case ENOENT: return QStringLiteral("ファイルが見つかりません");
    case ENOTDIR: return QStringLiteral("フォルダが見つかりません");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("ディスクの空き容量が足りません");
    case EACCES:
    case EPERM: return QStringLiteral("アクセスが許可されていません");
    case EROFS: return QStringLiteral("書き込みが許可されていません");
    case ENAMETOOLONG: return QStringLiteral("ファイル名が長すぎます");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("ファイルが使用中です");
    case EISDIR: return QStringLiteral("同じ名前のフォルダがあります");
    case EIO: return QStringLiteral("読み書きに失敗しました");
    default: return QStringLiteral("ファイルを操作できませんでした（エラー %1）").arg(errnoValue);
    }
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
    out.clear();
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            ::close(fd);
            return EISDIR;
        }
        if (st.st_size > 0)
            out.reserve(qsizetype(st.st_size));
    }
    char buf[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            return err;
        }
        if (got == 0)
            break;
        out.append(buf, got);
    }
    ::close(fd);
    return 0;
}

int replaceWith(const QString &path, QByteArrayView bytes)
{
    const QByteArray native = QFile::encodeName(path);
    const qsizetype slash = native.lastIndexOf('/');
    if (native.size() - slash - 1 > 255)
        return ENAMETOOLONG;
    // A hidden name of this process in the same folder; created with the usual permissions of
    // the user's files (0666 less the umask), never over an existing file.
    static unsigned counter = 0;
    const QByteArray stem = native.left(slash + 1) + store::kTemporaryPrefix + QByteArray::number(qint64(::getpid()), 36) + '-';
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = stem + QByteArray::number(++counter, 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    int err = 0;
    while (left > 0) {
        const ssize_t put = ::write(fd, p, size_t(left));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        p += put;
        left -= put;
    }
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && ::rename(temporary.constData(), native.constData()) != 0)
        err = errno;
    if (err)
        ::unlink(temporary.constData());
    return err;
}

int removeIfExists(const QString &path)
{
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return 0;
    return errno;
}

bool exists(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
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
    const QString question = QStringLiteral("一括コピーを実行します。すでにコピー先に同じお名前のデータが存在する場合は上書きコピーされます。") +
                             kCrLf + QStringLiteral("コピーを実行しますか？");
    if (prompter.message(Icon::None, caption, question, Buttons::YesNo) != platform::Prompter::Answer::Yes)
        return out;

    out.ran = true;
    setBusy(hooks, true);
    const QString sourceFolder = store::GroupFolderPath(request.dataRoot, request.sourceGroup) + QLatin1Char('/');
    const QString targetFolder = store::GroupFolderPath(request.dataRoot, request.targetGroup) + QLatin1Char('/');
    // One look at the target and at the pictures spares a failing call per entry for the
    // many entries that have no twin and no picture.
    const QStringList targetNames = store::ListGroupFolder(targetFolder);
    const QSet<QString> inTarget(targetNames.cbegin(), targetNames.cend());
    const QString pictureFolder = picture::PictureFolderPath(request.dataRoot);
    const QStringList pictureNames = store::ListGroupFolder(pictureFolder);
    const QSet<QString> pictures(pictureNames.cbegin(), pictureNames.cend());
    QByteArray bytes;
    for (const QString &entry : takenEntries(request.fileG, request.option)) {
        if (int err = files::readAll(sourceFolder + entry, bytes)) {
            out.failures.push_back({entry, fileErrorReason(err)});
            continue;
        }
        // The copy keeps its mark and replaces a same-mark entry in one step; an entry of the
        // other mark goes only once the copy is in place, so a failure never loses it.
        if (int err = files::replaceWith(targetFolder + entry, bytes)) {
            out.failures.push_back({entry, fileErrorReason(err)});
            continue;
        }
        bool complete = true;
        const QChar mark = entry.isEmpty() ? QChar() : entry[0];
        if (mark == store::kChecked || mark == store::kUnchecked) {
            const QString twin = store::withMark(entry, mark == store::kChecked ? store::kUnchecked : store::kChecked);
            if (inTarget.contains(twin)) {
                if (int err = files::removeIfExists(targetFolder + twin)) {
                    out.failures.push_back({twin + QStringLiteral("（コピー先）"), fileErrorReason(err)});
                    complete = false;
                }
            }
        }
        const QString sourcePicture = picture::PictureFileName(request.dataRoot, request.sourceGroup, entry);
        if (pictures.contains(sourcePicture.mid(pictureFolder.size() + 1))) {
            const int pictureErr = files::readAll(sourcePicture, bytes);
            if (pictureErr == 0) {
                if (int err = files::replaceWith(picture::PictureFileName(request.dataRoot, request.targetGroup, entry), bytes)) {
                    out.failures.push_back({pictureItem(entry), fileErrorReason(err)});
                    complete = false;
                }
            } else if (pictureErr != ENOENT) {
                out.failures.push_back({pictureItem(entry), fileErrorReason(pictureErr)});
                complete = false;
            }
        }
        if (complete)
            ++out.done;
    }
    setBusy(hooks, false);
    beforeReport(hooks, out);
    if (out.failures.empty()) {
        prompter.message(Icon::None, caption, QStringLiteral("一括コピーが完了しました"));
    } else {
        const QString lead = QStringLiteral("一括コピーを実行しましたが、コピーできなかったデータがあります（%1件）。").arg(out.failures.size()) +
                             kCrLf + QStringLiteral("コピーできなかったデータは、コピー先の同じお名前のデータが元のまま残っています。");
        prompter.message(Icon::Warning, caption, failureReportText(lead, out.failures));
    }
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

    out.ran = true;
    setBusy(hooks, true);
    const QString folder = store::GroupFolderPath(request.dataRoot, request.group) + QLatin1Char('/');
    for (const QString &entry : takenEntries(request.fileG, request.option)) {
        if (int err = files::removeIfExists(folder + entry)) {
            // The picture stays with an entry that stays.
            out.failures.push_back({entry, fileErrorReason(err)});
            continue;
        }
        if (int err = files::removeIfExists(picture::PictureFileName(request.dataRoot, request.group, entry))) {
            out.failures.push_back({pictureItem(entry), fileErrorReason(err)});
            continue;
        }
        ++out.done;
    }
    setBusy(hooks, false);
    beforeReport(hooks, out);
    if (out.failures.empty()) {
        prompter.message(Icon::None, caption, QStringLiteral("一括削除が完了しました"));
    } else {
        const QString lead = QStringLiteral("一括削除を実行しましたが、削除できなかったデータがあります（%1件）。").arg(out.failures.size());
        prompter.message(Icon::Warning, caption, failureReportText(lead, out.failures));
    }
    return out;
}

QStringList RefreshList(const QString &dataRoot, int group)
{
    return store::ListGroupFolder(store::GroupFolderPath(dataRoot, group));
}

} // namespace listops
