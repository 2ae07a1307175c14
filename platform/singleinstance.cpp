#include "platform/singleinstance.h"

#include "platform/folders.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

SingleInstance::SingleInstance(const QString &name)
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty()) {
        // Without a private folder there is no safe place for the lock; let the program run.
        fd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        return;
    }
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name + QLatin1String(".lock"));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

SingleInstance::~SingleInstance()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace platform
