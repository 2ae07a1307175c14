#include "store/textfile.h"

#include "store/cp932.h"
#include "store/errorreasons.h"
#include "store/textlines.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <atomic>
#include <climits>
#include <unistd.h>

namespace store {

QStringList splitLines(QStringView text)
{
    QStringList lines;
    forEachLine(text, [&lines](QStringView line) {
        lines.append(line.toString());
        return true;
    });
    return lines;
}

namespace {

// Reads fd to its end into out and closes it. For a regular file a read that does not fill the
// room left is the end, so a small file takes one call; anything else goes on until read()
// returns 0.
bool readToEnd(int fd, QVarLengthArray<char, 8192> &out, bool regular)
{
    for (;;) {
        if (out.capacity() - out.size() < 4096)
            out.reserve(out.capacity() * 2);
        const qsizetype room = out.capacity() - out.size();
        const qsizetype at = out.size();
        out.resize(out.capacity());
        const ssize_t got = ::read(fd, out.data() + at, size_t(room));
        if (got < 0) {
            out.resize(at);
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        out.resize(at + got);
        if (got == 0 || (regular && got < room))
            break;
    }
    ::close(fd);
    return true;
}

} // namespace

bool readFileInto(const QString &path, QVarLengthArray<char, 8192> &out)
{
    out.clear();
    // The file name in the file system's encoding (UTF-8, as QFile::encodeName gives it), built
    // on the stack: reading many small files should not allocate for each name.
    QStringEncoder toNative(QStringEncoder::Utf8);
    QVarLengthArray<char, 1024> native(toNative.requiredSpace(path.size()) + 1);
    char *end = toNative.appendToBuffer(native.data(), path);
    *end = '\0';
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular && st.st_size > 0)
        out.reserve(qsizetype(st.st_size) + 1);
    return readToEnd(fd, out, regular);
}

bool readFileAtInto(int folderFd, const char *nativeName, QVarLengthArray<char, 8192> &out)
{
    out.clear();
    const int fd = ::openat(folderFd, nativeName, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // No fstat for each of many files: they are the regular files of a folder listing.
    return readToEnd(fd, out, true);
}

int readWholeFile(const QString &path, QByteArray &out)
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
        if (S_ISREG(st.st_mode) && st.st_size > 0)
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
            out.clear();
            return err;
        }
        if (got == 0)
            break;
        out.append(buf, got);
    }
    ::close(fd);
    return 0;
}

std::optional<QByteArray> readFileBytes(const QString &path)
{
    QByteArray data;
    if (readWholeFile(path, data) != 0)
        return std::nullopt;
    return data;
}

std::optional<QStringList> readTextLines(const QString &path)
{
    const auto bytes = readFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return splitLines(decodeCp932(*bytes));
}

QString writeErrorText(const QString &path, int errnoValue)
{
    const QString reason = errorReason(errnoValue, ErrorUse::Write);
    return QStringLiteral("ファイルに書き込めませんでした") + QLatin1String("\r\n") + path +
           QLatin1String("\r\n") + QStringLiteral("（") + reason + QStringLiteral("）");
}

namespace {

int writeAll(int fd, QByteArrayView bytes)
{
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t put = ::write(fd, p, size_t(left));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += put;
        left -= put;
    }
    return 0;
}

WriteResult failed(const QString &path, int err)
{
    WriteResult result;
    result.status = WriteResult::Status::Failed;
    result.error = writeErrorText(path, err);
    return result;
}

QByteArray temporaryName(const QByteArray &folder)
{
    return folder + '/' + kTemporaryPrefix + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

enum class Unnamed { Written, Failed, Taken, NotAvailable };

// Writes a new file into an unnamed file of the folder and gives it its name only when it is
// complete: one link, no rename. NotAvailable when the name is taken meanwhile, or the system
// offers no unnamed files or no /proc; Taken when the name appeared meanwhile.
Unnamed writeUnnamed(const QByteArray &folder, const QByteArray &target, QByteArrayView bytes, int &err)
{
    const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return Unnamed::NotAvailable;
    err = writeAll(fd, bytes);
    if (err) {
        ::close(fd);
        return Unnamed::Failed;
    }
    // Linking the descriptor itself spares the lookup through /proc, where the system allows it
    // (it asks for the right to search any folder); else through /proc.
    static std::atomic<bool> emptyPathLinks{true};
    bool linked = false;
    int linkErr = 0;
    if (emptyPathLinks) {
        linked = ::linkat(fd, "", AT_FDCWD, target.constData(), AT_EMPTY_PATH) == 0;
        linkErr = linked ? 0 : errno;
        if (!linked && linkErr != EEXIST)
            emptyPathLinks = false;
    }
    if (!linked && linkErr != EEXIST) {
        char proc[64];
        std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
        linked = ::linkat(AT_FDCWD, proc, AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0;
        linkErr = linked ? 0 : errno;
    }
    if (linked) {
        err = ::close(fd) == 0 ? 0 : errno;
        return err ? Unnamed::Failed : Unnamed::Written;
    }
    ::close(fd);
    // The name was taken meanwhile: the caller decides whether that may be replaced.
    if (linkErr == EEXIST) {
        err = EEXIST;
        return Unnamed::Taken;
    }
    return Unnamed::NotAvailable;
}

enum class Finish { Rename, LinkNew };

// Writes into a new hidden file of the folder, created with the usual permissions of the
// user's files (0666 less the umask, or keepMode when given), and renames it over the target
// once it is complete; with Finish::LinkNew it is linked to the target instead, which fails
// with EEXIST rather than replace a file.
int writeHiddenThenRename(const QByteArray &folder, const QByteArray &target, QByteArrayView bytes,
                          Finish finish = Finish::Rename, int keepMode = -1)
{
    QByteArray tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tmp = temporaryName(folder);
        fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    int err = writeAll(fd, bytes);
    if (!err && keepMode >= 0 && ::fchmod(fd, mode_t(keepMode)) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && finish == Finish::Rename && ::rename(tmp.constData(), target.constData()) != 0)
        err = errno;
    if (finish == Finish::LinkNew) {
        if (!err && ::link(tmp.constData(), target.constData()) != 0)
            err = errno;
        ::unlink(tmp.constData());
    } else if (err) {
        ::unlink(tmp.constData());
    }
    return err;
}

// The folder and the path in the file system's encoding; false when the file's own name does not
// fit the file system, which is checked before anything is written.
bool nativePlace(const QString &path, QByteArray &folder, QByteArray &target)
{
    const QFileInfo info(path);
    if (QFile::encodeName(info.fileName()).size() > 255)
        return false;
    folder = QFile::encodeName(info.absolutePath());
    target = QFile::encodeName(path);
    return true;
}

} // namespace

int replaceFileSafely(const QString &path, QByteArrayView bytes)
{
    QByteArray folder, target;
    if (!nativePlace(path, folder, target))
        return ENAMETOOLONG;
    // A new name is written through an unnamed file; an existing file is replaced by a hidden
    // file renamed over it.
    struct stat st {};
    if (::lstat(target.constData(), &st) != 0 && errno == ENOENT) {
        int err = 0;
        switch (writeUnnamed(folder, target, bytes, err)) {
        case Unnamed::Written: return 0;
        case Unnamed::Failed: return err;
        case Unnamed::Taken:
        case Unnamed::NotAvailable: break;
        }
    }
    return writeHiddenThenRename(folder, target, bytes);
}

int createFileSafely(const QString &path, QByteArrayView bytes)
{
    QByteArray folder, target;
    if (!nativePlace(path, folder, target))
        return ENAMETOOLONG;
    int err = 0;
    switch (writeUnnamed(folder, target, bytes, err)) {
    case Unnamed::Written: return 0;
    case Unnamed::Failed:
    case Unnamed::Taken: return err;
    case Unnamed::NotAvailable: break;
    }
    return writeHiddenThenRename(folder, target, bytes, Finish::LinkNew);
}

int writeUserFile(const QString &path, QByteArrayView bytes)
{
    if (path == QLatin1String("-"))
        return writeAll(STDOUT_FILENO, bytes);
    QByteArray target = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(target.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // The link stays; what it points to gets the content.
        char resolved[PATH_MAX];
        if (::realpath(target.constData(), resolved)) {
            target = resolved;
        } else {
            // A dangling link: its target, taken from the link's folder, is created.
            const QString linked = QFileInfo(path).symLinkTarget();
            if (linked.isEmpty())
                return errno ? errno : ENOENT;
            target = QFile::encodeName(linked);
        }
    }
    if (::stat(target.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        // A FIFO or a device takes the bytes as they come; it is never replaced by a file.
        const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            return errno;
        int err = writeAll(fd, bytes);
        if (::close(fd) != 0 && !err)
            err = errno;
        return err;
    }
    const QString targetPath = QFile::decodeName(target);
    const QFileInfo info(targetPath);
    if (QFile::encodeName(info.fileName()).size() > 255)
        return ENAMETOOLONG;
    const bool exists = ::stat(target.constData(), &st) == 0;
    return writeHiddenThenRename(QFile::encodeName(info.absolutePath()), target, bytes, Finish::Rename,
                                 exists ? int(st.st_mode & 07777) : -1);
}

bool removeIfStaleTemporary(int folderFd, const char *nativeName)
{
    if (std::strncmp(nativeName, kTemporaryPrefix, sizeof kTemporaryPrefix - 1) != 0)
        return false;
    struct stat st {};
    if (::fstatat(folderFd, nativeName, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_mtime < std::time(nullptr) - 60)
        ::unlinkat(folderFd, nativeName, 0);
    return true;
}

void removeStaleTemporaryFiles(const QString &folder)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    const int dfd = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir))
        if (e->d_name[0] == '.')
            removeIfStaleTemporary(dfd, e->d_name);
    ::closedir(dir);
}

int replaceThroughHiddenFile(const QString &path, QByteArrayView bytes)
{
    QByteArray folder, target;
    if (!nativePlace(path, folder, target))
        return ENAMETOOLONG;
    return writeHiddenThenRename(folder, target, bytes);
}

WriteResult writeFileSafely(const QString &path, QByteArrayView bytes)
{
    if (const int err = replaceFileSafely(path, bytes))
        return failed(path, err);
    return WriteResult();
}

WriteResult writeTextFile(const QString &path, QStringView text, Lossy lossy)
{
    const Cp932Encoded enc = encodeCp932(text);
    if (!enc.ok() && lossy == Lossy::Refuse) {
        WriteResult r;
        r.status = WriteResult::Status::Unmappable;
        r.unmappable = enc.unmappable;
        return r;
    }
    return writeFileSafely(path, enc.bytes);
}

QString joinedLines(const QStringList &lines)
{
    QString text;
    qsizetype size = 0;
    for (const QString &l : lines)
        size += l.size() + 2;
    text.reserve(size);
    for (const QString &l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    return text;
}

WriteResult writeTextLines(const QString &path, const QStringList &lines, Lossy lossy)
{
    return writeTextFile(path, joinedLines(lines), lossy);
}

} // namespace store
