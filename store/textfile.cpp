#include "store/textfile.h"

#include "store/batchwriter.h"
#include "store/cp932.h"
#include "store/errorreasons.h"
#include "store/textlines.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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

// What a file that is not a regular one (a device, a FIFO) may give before its read is given up
// (EFBIG): no record or settings file comes near it, and a device may never end.
constexpr qsizetype kNonRegularLimit = 4 << 20;

// Reads fd to its end into out (appending) and closes it. For a regular file a read that does
// not fill the room left is the end, so a small file takes one call; anything else goes on until
// read() returns 0 or, open without blocking, has nothing more now (EAGAIN), up to
// kNonRegularLimit. False with errno set when a read fails.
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
            if (errno == EAGAIN && !regular)
                break;
            const int err = errno;
            ::close(fd);
            errno = err;
            return false;
        }
        out.resize(at + got);
        if (got == 0 || (regular && got < room))
            break;
        if (!regular && out.size() > kNonRegularLimit) {
            out.clear();
            ::close(fd);
            errno = EFBIG;
            return false;
        }
    }
    ::close(fd);
    return true;
}

// Reads the file open on fd into out and closes it, without asking first what the file is: the
// first read goes into the room out has, and only a file that fills it is looked at (a regular
// file is then read whole at its size, anything else up to kNonRegularLimit). The descriptor is
// open without blocking, so a FIFO gives what it holds now (EAGAIN: nothing more) and never
// waits for a writer.
bool readOpenFile(int fd, QVarLengthArray<char, 8192> &out)
{
    out.resize(out.capacity());
    ssize_t got;
    do
        got = ::read(fd, out.data(), size_t(out.size()));
    while (got < 0 && errno == EINTR);
    if (got < 0 && errno == EAGAIN)
        got = 0;
    if (got < 0) {
        const int err = errno;
        out.clear();
        ::close(fd);
        errno = err;
        return false;
    }
    if (got < out.size()) {
        out.resize(got);
        ::close(fd);
        return true;
    }
    struct stat st = {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular && st.st_size >= got)
        out.reserve(qsizetype(st.st_size) + 1);
    return readToEnd(fd, out, regular);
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
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    return readOpenFile(fd, out);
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
    struct stat st = {};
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
    return QStringLiteral("ファイルに書き込めませんでした") + QLatin1String("\r\n") + path + QLatin1String("\r\n") +
           QStringLiteral("（") + reason + QStringLiteral("）");
}

int writeAllBytes(int fd, QByteArrayView bytes)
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

namespace {

WriteResult failed(const QString &path, int err)
{
    WriteResult result;
    result.status = WriteResult::Status::Failed;
    result.error = writeErrorText(path, err);
    return result;
}

bool exists(const QString &path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

namespace {

int replaceFile(const QString &path, QByteArrayView bytes, Flush flush)
{
    // A new name is written through an unnamed file linked to it; an existing file is replaced
    // by a hidden file renamed over it.
    return writeOneFile(path, bytes, exists(path) ? BatchWriter::Put::ReplaceExisting : BatchWriter::Put::Replace, {},
                        -1, nullptr, flush == Flush::Now);
}

} // namespace

int replaceFileSafely(const QString &path, QByteArrayView bytes)
{
    return replaceFile(path, bytes, Flush::Now);
}

int createFileSafely(const QString &path, QByteArrayView bytes)
{
    return writeOneFile(path, bytes, BatchWriter::Put::Create);
}

int writeUserFile(const QString &path, QByteArrayView bytes)
{
    if (path == QLatin1String("-"))
        return writeAllBytes(STDOUT_FILENO, bytes);
    QByteArray target = QFile::encodeName(path);
    struct stat st = {};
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
        int err = writeAllBytes(fd, bytes);
        if (::close(fd) != 0 && !err)
            err = errno;
        return err;
    }
    const QString targetPath = QFile::decodeName(target);
    const QFileInfo info(targetPath);
    if (QFile::encodeName(info.fileName()).size() > 255)
        return ENAMETOOLONG;
    if (::stat(target.constData(), &st) == 0)
        return writeOneFile(targetPath, bytes, BatchWriter::Put::ReplaceExisting, {}, int(st.st_mode & 07777));
    return writeOneFile(targetPath, bytes, BatchWriter::Put::Replace);
}

bool removeIfStaleTemporary(int folderFd, const char *nativeName)
{
    if (std::strncmp(nativeName, kTemporaryPrefix, sizeof kTemporaryPrefix - 1) != 0)
        return false;
    struct stat st = {};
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
    return writeOneFile(path, bytes, BatchWriter::Put::ReplaceExisting);
}

WriteResult writeFileSafely(const QString &path, QByteArrayView bytes, Flush flush)
{
    if (const int err = replaceFile(path, bytes, flush))
        return failed(path, err);
    return WriteResult();
}

WriteResult writeTextFile(const QString &path, QStringView text, Lossy lossy, Flush flush)
{
    const Cp932Encoded enc = encodeCp932(text);
    if (!enc.ok() && lossy == Lossy::Refuse) {
        WriteResult r;
        r.status = WriteResult::Status::Unmappable;
        r.unmappable = enc.unmappable;
        return r;
    }
    return writeFileSafely(path, enc.bytes, flush);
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

WriteResult writeTextLines(const QString &path, const QStringList &lines, Lossy lossy, Flush flush)
{
    return writeTextFile(path, joinedLines(lines), lossy, flush);
}

} // namespace store
