#include "tests/support/tempdir.h"

#include "store/cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

TempDir::TempDir() : path_(dir_.path()) {}

void TempDir::writeBytes(const QString &relative, const QByteArray &bytes) const
{
    const QString full = path(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

void TempDir::writeLines(const QString &relative, const QStringList &lines) const
{
    QByteArray bytes;
    for (const QString &l : lines)
        bytes += cp932(l) + "\r\n";
    writeBytes(relative, bytes);
}

QByteArray TempDir::readBytes(const QString &relative) const
{
    QFile f(path(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray cp932(const QString &text)
{
    return store::encodeCp932(text).bytes;
}

} // namespace testsupport
