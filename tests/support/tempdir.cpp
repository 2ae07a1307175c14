/*
 * Helpers that give each test its own folder. TempDir wraps a QTemporaryDir, builds paths inside
 * it, and writes raw or CP932 files with their parent folders. UnwritableFolder locks a folder for
 * its own lifetime. For a normal user it uses chmod. For root, whom permissions do not stop, it
 * sets the file system's immutable flag through ioctl. The destructor undoes whichever of the two
 * took effect.
 */
#include "tests/support/tempdir.h"

#include "store/cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// dir_ is declared before path_, so it is built first and its path can be copied here.
TempDir::TempDir() : path_(dir_.path()) {}

void TempDir::writeBytes(const QString &relative, const QByteArray &bytes) const
{
    const QString full = path(relative);
    // Parent folders are made first so that nested relative names work. A failed open writes
    // nothing and reports nothing.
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
    // An unreadable or missing file gives an empty array, the same as an empty file.
    return f.readAll();
}

namespace {

bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Only FS_IMMUTABLE_FL is set or cleared, and every other flag the file system reports is
        // kept.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace

UnwritableFolder::UnwritableFolder(const QString &path) : path_(path)
{
    if (::geteuid() == 0) {
        immutable_ = setImmutable(path, true);
        active_ = immutable_;
    } else {
        // 0555 keeps reading and searching but stops new names, renames and deletions in the
        // folder.
        active_ = ::chmod(QFile::encodeName(path).constData(), 0555) == 0;
    }
}

UnwritableFolder::~UnwritableFolder()
{
    // The immutable flag is cleared if it was set. Otherwise the folder is given 0755, not its
    // earlier mode.
    if (immutable_)
        setImmutable(path_, false);
    else if (active_)
        ::chmod(QFile::encodeName(path_).constData(), 0755);
}

QByteArray cp932(const QString &text)
{
    return store::encodeCp932(text).bytes;
}

} // namespace testsupport
