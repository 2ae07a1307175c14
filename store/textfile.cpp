#include "store/textfile.h"

#include "store/cp932.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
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

WriteResult writeFileSafely(const QString &path, QByteArrayView bytes)
{
    WriteResult result;
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    // The file's own name must fit the file system before anything is written.
    if (QFile::encodeName(info.fileName()).size() > 255) {
        result.status = WriteResult::Status::Failed;
        result.error = writeErrorText(path, ENAMETOOLONG);
        return result;
    }
    QByteArray tmpl = QFile::encodeName(folder) + '/' + kTemporaryPrefix + "XXXXXX";
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        result.status = WriteResult::Status::Failed;
        result.error = writeErrorText(path, errno);
        return result;
    }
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
    // New files get the usual permissions for the user's files, not mkstemp's 0600.
    if (!err) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && ::rename(tmpl.constData(), QFile::encodeName(path).constData()) != 0)
        err = errno;
    if (err) {
        ::unlink(tmpl.constData());
        result.status = WriteResult::Status::Failed;
        result.error = writeErrorText(path, err);
    }
    return result;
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
