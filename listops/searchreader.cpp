#include "listops/searchreader.h"

#include "store/cp932.h"

#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace listops {

EntryReader::EntryReader(const QString &folder)
    : buffer_(65536)
{
    dirFd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

EntryReader::~EntryReader()
{
    if (dirFd_ >= 0)
        ::close(dirFd_);
}

std::optional<QByteArrayView> EntryReader::readNative(const char *nativeName)
{
    if (dirFd_ < 0)
        return std::nullopt;
    const int fd = ::openat(dirFd_, nativeName, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    size_t used = 0;
    for (;;) {
        if (used == buffer_.size())
            buffer_.resize(buffer_.size() * 2);
        const ssize_t got = ::read(fd, buffer_.data() + used, buffer_.size() - used);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        used += size_t(got);
        // A regular file reads short only at its end: a buffer not filled up means the whole
        // file is in, which saves the read that would return nothing.
        if (used < buffer_.size())
            break;
    }
    ::close(fd);
    return QByteArrayView(buffer_.data(), qsizetype(used));
}

std::optional<QByteArrayView> EntryReader::read(const QString &entry)
{
    // File names are UTF-8 on this platform (what QFile::encodeName gives); encoding into one
    // reused buffer saves an allocation per entry.
    name_.resize(size_t(encoder_.requiredSpace(entry.size())) + 1);
    char *end = encoder_.appendToBuffer(name_.data(), entry);
    *end = '\0';
    return readNative(name_.data());
}

std::optional<QString> EntryReader::readText(const QString &entry)
{
    const auto bytes = read(entry);
    if (!bytes)
        return std::nullopt;
    return store::decodeCp932(*bytes);
}

std::vector<QByteArray> EntryReader::nativeNames() const
{
    std::vector<QByteArray> out;
    if (dirFd_ < 0)
        return out;
    const int fd = ::dup(dirFd_);
    if (fd < 0)
        return out;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return out;
    }
    ::rewinddir(dir);
    while (const dirent *e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        bool regular = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st {};
            regular = ::fstatat(dirFd_, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular)
            out.emplace_back(e->d_name);
    }
    ::closedir(dir);
    return out;
}

} // namespace listops
