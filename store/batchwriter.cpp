#include "store/batchwriter.h"

#include "store/textfile.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

// A folder the batch writes into, open for the *at calls and for its own flush.
struct Folder
{
    QByteArray path;
    int fd = -1;
    dev_t device = 0;
    bool changed = false;
};

struct Item
{
    size_t folder = 0;
    QByteArray name;   // in the file system's encoding
    int fd = -1;       // the written file, open until it has its name
    QByteArray hidden; // the hidden temporary file's name, when the system has no unnamed files
    BatchWriter::Put put = BatchWriter::Put::Replace;
    BatchWriter::NextName next;
    bool bound = false; // named only when the item before it was
};

QByteArray hiddenName()
{
    return QByteArray(kTemporaryPrefix) + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// Links the unnamed file fd to name in the folder: 0, or the errno value (EEXIST when the name
// is taken). Linking the descriptor itself spares the lookup through /proc, where the system
// allows it (it asks for the right to search any folder); else through /proc.
int linkUnnamed(int fd, int folderFd, const char *name)
{
    static std::atomic<bool> emptyPathLinks{true};
    if (emptyPathLinks) {
        if (::linkat(fd, "", folderFd, name, AT_EMPTY_PATH) == 0)
            return 0;
        if (errno == EEXIST)
            return EEXIST;
        emptyPathLinks = false;
    }
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, proc, folderFd, name, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// Creates a new hidden temporary file in the folder: its descriptor, or minus the errno value.
int openHidden(int folderFd, QByteArray &name)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = hiddenName();
        const int fd = ::openat(folderFd, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            return -errno;
    }
    return -EEXIST;
}

// Gives the written file of item a hidden name of its folder (the step before a rename over an
// existing file): 0, or the errno value.
int linkHidden(Item &item, int folderFd)
{
    if (!item.hidden.isEmpty())
        return 0;
    for (int attempt = 0; attempt < 16; ++attempt) {
        QByteArray name = hiddenName();
        const int err = linkUnnamed(item.fd, folderFd, name.constData());
        if (err == 0) {
            item.hidden = name;
            return 0;
        }
        if (err != EEXIST)
            return err;
    }
    return EEXIST;
}

// Where the system cannot link an unnamed file (no /proc): its bytes go into a hidden file,
// flushed, which then takes the unnamed file's place.
int copyToHidden(Item &item, int folderFd)
{
    QByteArray name;
    const int fd = openHidden(folderFd, name);
    if (fd < 0)
        return -fd;
    char buf[16384];
    int err = 0;
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(item.fd, buf, sizeof buf, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            err = got < 0 ? errno : 0;
            break;
        }
        if ((err = writeAllBytes(fd, QByteArrayView(buf, got))))
            break;
        at += got;
    }
    struct stat st = {};
    if (!err && ::fstat(item.fd, &st) == 0 && ::fchmod(fd, st.st_mode & 07777) != 0)
        err = errno;
    if (!err && ::fdatasync(fd) != 0)
        err = errno;
    if (err) {
        ::close(fd);
        ::unlinkat(folderFd, name.constData(), 0);
        return err;
    }
    ::close(item.fd);
    item.fd = fd;
    item.hidden = name;
    return 0;
}

} // namespace

struct BatchWriter::State
{
    std::vector<Folder> folders;
    std::vector<Item> items;
    int removals = 0;
    bool flushing = true;

    ~State()
    {
        dropItems();
        for (const Folder &f : folders)
            ::close(f.fd);
    }

    // The folder's place in folders, opened at first use; minus the errno value on failure.
    long folderOf(const QByteArray &path)
    {
        for (size_t i = 0; i < folders.size(); ++i)
            if (folders[i].path == path)
                return long(i);
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return -errno;
        struct stat st = {};
        ::fstat(fd, &st);
        folders.push_back({path, fd, st.st_dev, false});
        return long(folders.size() - 1);
    }

    void dropItem(Item &item)
    {
        if (item.fd >= 0)
            ::close(item.fd);
        item.fd = -1;
        if (!item.hidden.isEmpty())
            ::unlinkat(folders[item.folder].fd, item.hidden.constData(), 0);
        item.hidden.clear();
    }

    void dropItems()
    {
        for (Item &item : items)
            dropItem(item);
        items.clear();
    }

    // The data of every staged file on disk: the file's own flush for one file, one flush of
    // each file system for more (one sync costs far less than a flush of each file, each of
    // which waits for the journal). Gives each item's error (0 when flushed).
    std::vector<int> flushData()
    {
        std::vector<int> errors(items.size(), 0);
        if (items.size() == 1) {
            if (::fdatasync(items[0].fd) != 0)
                errors[0] = errno;
            return errors;
        }
        std::vector<dev_t> synced;
        for (const Item &item : items) {
            const Folder &f = folders[item.folder];
            if (std::find(synced.begin(), synced.end(), f.device) != synced.end())
                continue;
            synced.push_back(f.device);
            if (::syncfs(f.fd) == 0)
                continue;
            // The file system reported a failed write: find out which files it hit.
            for (size_t i = 0; i < items.size(); ++i)
                if (folders[items[i].folder].device == f.device && ::fdatasync(items[i].fd) != 0)
                    errors[i] = errno;
        }
        return errors;
    }

    // Gives item its name: 0, or the errno value. With Create, a taken name moves on to the
    // next one NextName gives; item.name ends as the name given.
    int name(Item &item)
    {
        const int folderFd = folders[item.folder].fd;
        if (item.put == Put::Create) {
            for (int attempt = 0; attempt < 100000; ++attempt) {
                int err = item.hidden.isEmpty()
                              ? linkUnnamed(item.fd, folderFd, item.name.constData())
                              : (::linkat(folderFd, item.hidden.constData(), folderFd, item.name.constData(), 0) == 0
                                     ? 0
                                     : errno);
                if (err != 0 && err != EEXIST && item.hidden.isEmpty()) {
                    if ((err = copyToHidden(item, folderFd)) == 0)
                        continue;
                }
                if (err != EEXIST)
                    return err;
                const QString next = item.next ? item.next(QFile::decodeName(item.name)) : QString();
                if (next.isEmpty())
                    return EEXIST;
                item.name = QFile::encodeName(next);
            }
            return EEXIST;
        }
        if (item.hidden.isEmpty() && item.put == Put::Replace) {
            const int err = linkUnnamed(item.fd, folderFd, item.name.constData());
            if (err != EEXIST)
                return err;
        }
        // Replacing an existing file: through a hidden name renamed over it.
        if (int err = linkHidden(item, folderFd)) {
            if (err == EEXIST || (err = copyToHidden(item, folderFd)))
                return err;
        }
        if (::renameat(folderFd, item.hidden.constData(), folderFd, item.name.constData()) != 0)
            return errno;
        item.hidden.clear();
        return 0;
    }
};

BatchWriter::BatchWriter(int capacity) : d(std::make_unique<State>()), capacity_(std::max(1, capacity)) {}

BatchWriter::~BatchWriter() = default;

int BatchWriter::defaultCapacity()
{
    struct rlimit limit = {};
    rlim_t soft = 1024;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        soft = limit.rlim_cur;
    return int(std::clamp<rlim_t>(soft / 4, 16, 512));
}

int BatchWriter::staged() const
{
    return int(d->items.size());
}

bool BatchWriter::full() const
{
    return int(d->items.size()) + d->removals >= capacity_;
}

namespace {

// The folder and the name of a path, in the file system's encoding.
void splitPath(const QString &path, QByteArray &folder, QByteArray &name)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : QFile::encodeName(path.left(slash));
    name = QFile::encodeName(path.mid(slash + 1));
}

} // namespace

int BatchWriter::stage(const QString &path, QByteArrayView bytes, Put put, NextName next, int mode)
{
    Item item;
    QByteArray folderPath;
    splitPath(path, folderPath, item.name);
    if (item.name.size() > 255)
        return ENAMETOOLONG;
    const long folder = d->folderOf(folderPath);
    if (folder < 0)
        return int(-folder);
    item.folder = size_t(folder);
    item.put = put;
    item.next = std::move(next);
    const int folderFd = d->folders[item.folder].fd;
    item.fd = ::openat(folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (item.fd < 0) {
        // No unnamed files here: a hidden temporary file, renamed or linked at commit.
        item.fd = openHidden(folderFd, item.hidden);
        if (item.fd < 0)
            return -item.fd;
    }
    int err = writeAllBytes(item.fd, bytes);
    if (!err && mode >= 0 && ::fchmod(item.fd, mode_t(mode)) != 0)
        err = errno;
    if (err) {
        d->dropItem(item);
        return err;
    }
    d->items.push_back(std::move(item));
    return 0;
}

void BatchWriter::bindToPrevious()
{
    if (d->items.size() > 1)
        d->items.back().bound = true;
}

int BatchWriter::remove(const QString &path)
{
    QByteArray folderPath, name;
    splitPath(path, folderPath, name);
    const long folder = d->folderOf(folderPath);
    if (folder < 0)
        return int(-folder) == ENOENT ? 0 : int(-folder);
    if (::unlinkat(d->folders[size_t(folder)].fd, name.constData(), 0) != 0)
        return errno == ENOENT ? 0 : errno;
    d->folders[size_t(folder)].changed = true;
    ++d->removals;
    return 0;
}

std::vector<BatchWriter::Named> BatchWriter::commit(OnFailure onFailure)
{
    std::vector<Named> out(d->items.size());
    const std::vector<int> flushErrors = d->flushing ? d->flushData() : std::vector<int>(d->items.size(), 0);
    bool stopped = false;
    for (size_t i = 0; i < d->items.size(); ++i) {
        Item &item = d->items[i];
        int err = stopped || (item.bound && out[i - 1].error) ? ECANCELED : flushErrors[i];
        if (!err)
            err = d->name(item);
        if (!err)
            d->folders[item.folder].changed = true;
        out[i] = {QFile::decodeName(item.name), err};
        if (err && onFailure == OnFailure::Stop)
            stopped = true;
        d->dropItem(item);
    }
    // The names on disk: each folder that changed flushed once.
    for (size_t f = 0; f < d->folders.size(); ++f) {
        Folder &folder = d->folders[f];
        if (!folder.changed)
            continue;
        folder.changed = false;
        if (!d->flushing || ::fsync(folder.fd) == 0)
            continue;
        const int err = errno;
        for (size_t i = 0; i < d->items.size(); ++i)
            if (d->items[i].folder == f && out[i].error == 0)
                out[i].error = err;
    }
    d->items.clear();
    d->removals = 0;
    return out;
}

void BatchWriter::discard()
{
    d->dropItems();
    d->removals = 0;
    for (Folder &f : d->folders)
        f.changed = false;
}

void BatchWriter::setFlushing(bool on)
{
    d->flushing = on;
}

int writeOneFile(const QString &path, QByteArrayView bytes, BatchWriter::Put put, BatchWriter::NextName next, int mode,
                 QString *writtenFileName, bool flushing)
{
    BatchWriter writer(1);
    writer.setFlushing(flushing);
    if (const int err = writer.stage(path, bytes, put, std::move(next), mode))
        return err;
    const BatchWriter::Named named = writer.commit().front();
    if (named.error == 0 && writtenFileName)
        *writtenFileName = named.fileName;
    return named.error;
}

int flushWrittenFile(const QString &path)
{
    QByteArray folder, name;
    splitPath(path, folder, name);
    // Without blocking: a FIFO put under the name meanwhile never holds this up.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int err = ::fdatasync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (err)
        return err;
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return errno;
    err = ::fsync(folderFd) == 0 ? 0 : errno;
    ::close(folderFd);
    return err;
}

} // namespace store
