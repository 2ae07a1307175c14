/*
 * Reads files of one folder by name through a directory descriptor opened once in the constructor.
 * read encodes a QString name as UTF-8 into a reused buffer and passes it to readNative, which
 * fills buffer_ and returns a view of it, and readText decodes that view as CP932. A failed open
 * leaves dirFd_ at -1, so every read then returns nullopt.
 */
#include "listops/searchreader.h"

#include "store/cp932.h"
#include "store/recordnames.h"
#include "store/textfile.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace listops {

EntryReader::EntryReader(const QString &folder)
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
    if (dirFd_ < 0 || !store::readFileAtInto(dirFd_, nativeName, buffer_))
        return std::nullopt;
    // The view points into buffer_, so the next read through this reader overwrites what it shows.
    return QByteArrayView(buffer_.constData(), buffer_.size());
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
    return store::ListGroupFolderNative(dirFd_);
}

} // namespace listops
