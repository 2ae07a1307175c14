#pragma once
// Start-up reads the entry names of the group it is about to open on a thread of its own, while
// the window is being built. The names are handed over once, and only while the group's folder
// is the one read and has not changed since the reading began; otherwise, and for every later
// reading, the folder is read afresh.
#include "platform/backgroundjob.h"

#include <QString>
#include <QStringList>

#include <sys/stat.h>

namespace addressbook {

class ListingPrefetch
{
public:
    // Starts reading the group that tivex.ini names as the current one (the first group when it
    // names none). Reads nothing but the folders; writes nothing.
    void start(const QString &dataRoot);
    // The entry names of `folder` in list order, as store::ListGroupFolder gives them.
    QStringList list(const QString &folder);
    // Waits until the reading ahead has ended.
    void wait() { job_.wait(); }

private:
    QString folder_;
    bool stamped_ = false;
    struct stat before_ = {};
    QStringList names_;
    platform::BackgroundJob job_; // last, so it is waited for before what it writes goes away
};

} // namespace addressbook
