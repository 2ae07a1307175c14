#pragma once
// Helpers shared by the fuzz targets: the input as bytes, as text in code page 932 or UTF-8,
// and a private scratch folder for readers that take a path.
#include "store/cp932.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace fuzzing {

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The first byte chooses the encoding (even: code page 932, odd: UTF-8); the rest is the text.
inline QString textOf(const uint8_t *data, size_t size)
{
    if (size == 0)
        return {};
    const QByteArray rest = bytesOf(data + 1, size - 1);
    return (data[0] & 1) ? QString::fromUtf8(rest) : store::decodeCp932(rest);
}

// A folder of this run's own, made once, under $MARBELLO_FUZZ_SCRATCH or else in memory
// (/dev/shm) where there is one, so the readers
// that write (a rewritten older record, a new tivex.ini) do not wait for a disk.
inline const QString &scratchFolder()
{
    static const QString folder = [] {
        QString base = qEnvironmentVariable("MARBELLO_FUZZ_SCRATCH");
        if (base.isEmpty())
            base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString path = base + QStringLiteral("/marbello-fuzz-") + QString::number(qint64(::getpid()));
        QDir().mkpath(path);
        static const QString removeAtExit = path;
        std::atexit([] { QDir(removeAtExit).removeRecursively(); });
        return path;
    }();
    return folder;
}

// The input written to a scratch file of that name (the same file for every input), with one
// open, write and close: a QFile would cost more than some of the readers it feeds.
inline QString writeScratch(const QString &name, const QByteArray &bytes)
{
    const QString path = scratchFolder() + QLatin1Char('/') + name;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != ssize_t(bytes.size()) || ::close(fd) != 0)
        std::abort();
    return path;
}

} // namespace fuzzing
