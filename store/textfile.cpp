#include "store/textfile.h"

#include "store/cp932.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == QLatin1Char('\r')) {
            lines.append(text.mid(start, i - start).toString());
            if (i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start).toString());
    return lines;
}

void splitLineViews(QStringView text, QVarLengthArray<QStringView, 64> &lines)
{
    lines.clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    const QChar *d = text.data();
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] == QLatin1Char('\r')) {
            lines.append(text.mid(start, i - start));
            if (i + 1 < n && d[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
}

bool readFileInto(const QString &path, QVarLengthArray<char, 8192> &out)
{
    out.clear();
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        out.reserve(qsizetype(st.st_size) + 1);
    // Read until a short read: for a regular file that is the end, so a small file takes one
    // call; anything else goes on until read() returns 0.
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
        if (got == 0 || (S_ISREG(st.st_mode) && got < room))
            break;
    }
    ::close(fd);
    return true;
}

std::optional<QByteArray> readFileBytes(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray data;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        data.reserve(qsizetype(st.st_size));
    char buf[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        data.append(buf, got);
    }
    ::close(fd);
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
    QString reason;
    switch (errnoValue) {
    case ENOSPC:
    case EDQUOT: reason = QStringLiteral("ディスクの空き容量が足りません"); break;
    case EACCES:
    case EPERM:
    case EROFS: reason = QStringLiteral("書き込みが許可されていません"); break;
    case ENAMETOOLONG: reason = QStringLiteral("ファイル名が長すぎます"); break;
    case ENOENT:
    case ENOTDIR: reason = QStringLiteral("保存先のフォルダがありません"); break;
    default: reason = QString::fromLocal8Bit(std::strerror(errnoValue)); break;
    }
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

enum class Unnamed { Written, Failed, NotAvailable };

// Writes into an unnamed file of the folder and gives it its name only when it is complete: a
// new name is one link, an existing one is replaced by a hidden name renamed over it.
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
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, proc, AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0) {
        err = ::close(fd) == 0 ? 0 : errno;
        return err ? Unnamed::Failed : Unnamed::Written;
    }
    if (errno != EEXIST) {
        // No /proc, or a file system without links: the caller writes the usual way.
        ::close(fd);
        return Unnamed::NotAvailable;
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray tmp = temporaryName(folder);
        if (::linkat(AT_FDCWD, proc, AT_FDCWD, tmp.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        err = ::close(fd) == 0 ? 0 : errno;
        if (!err && ::rename(tmp.constData(), target.constData()) != 0)
            err = errno;
        if (err)
            ::unlink(tmp.constData());
        return err ? Unnamed::Failed : Unnamed::Written;
    }
    ::close(fd);
    return Unnamed::NotAvailable;
}

} // namespace

WriteResult writeFileSafely(const QString &path, QByteArrayView bytes)
{
    const QFileInfo info(path);
    // The file's own name must fit the file system before anything is written.
    if (QFile::encodeName(info.fileName()).size() > 255)
        return failed(path, ENAMETOOLONG);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray target = QFile::encodeName(path);
    int err = 0;
    switch (writeUnnamed(folder, target, bytes, err)) {
    case Unnamed::Written: return WriteResult();
    case Unnamed::Failed: return failed(path, err);
    case Unnamed::NotAvailable: break;
    }

    // A hidden temporary file renamed over the real name.
    QByteArray tmpl = folder + '/' + kTemporaryPrefix + "XXXXXX";
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0)
        return failed(path, errno);
    err = writeAll(fd, bytes);
    // New files get the usual permissions for the user's files, not mkstemp's 0600.
    if (!err) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && ::rename(tmpl.constData(), target.constData()) != 0)
        err = errno;
    if (err) {
        ::unlink(tmpl.constData());
        return failed(path, err);
    }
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

WriteResult writeTextLines(const QString &path, const QStringList &lines, Lossy lossy)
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
    return writeTextFile(path, text, lossy);
}

} // namespace store
