#pragma once
// Start-up reads the entry names of the group it is about to open on a thread of its own, while
// the window is being built. The names are handed over once, and only while the group's folder
// is the one read and has not changed since the reading began; otherwise, and for every later
// reading, the folder is read afresh.
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <thread>

namespace addressbook {

class ListingPrefetch
{
public:
    ListingPrefetch() = default;
    ~ListingPrefetch();
    ListingPrefetch(const ListingPrefetch &) = delete;
    ListingPrefetch &operator=(const ListingPrefetch &) = delete;

    // Starts reading the group that tivex.ini names as the current one (the first group when it
    // names none). Reads nothing but the folders; writes nothing.
    void start(const QString &dataRoot);
    // The entry names of `folder` in list order, as store::ListGroupFolder gives them.
    QStringList list(const QString &folder);
    // Waits until the reading ahead has ended.
    void wait();

private:
    std::thread thread_;
    QString folder_;
    bool stamped_ = false;
    struct stat before_ = {};
    QStringList names_;
};

} // namespace addressbook
