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

inline QString writeScratch(const QString &name, const QByteArray &bytes)
{
    const QString path = scratchFolder() + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
    return path;
}

} // namespace fuzzing
