#include "addressbook/listingprefetch.h"

#include "store/datafolder.h"
#include "store/recordnames.h"
#include "store/textfile.h"
#include "store/textforms.h"

#include <QFile>

#include <ctime>

namespace addressbook {

namespace {

bool stampOf(const QString &folder, struct stat &st)
{
    return ::stat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool sameStamp(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// A folder changed within the last seconds may change again within the same tick of the file
// system's clock without its time moving on; such a folder is read afresh.
bool settled(const struct stat &st)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return st.st_mtim.tv_sec + 2 < now.tv_sec;
}

} // namespace

void ListingPrefetch::start(const QString &dataRoot)
{
    if (job_.started() || !folder_.isEmpty())
        return;
    auto readAhead = [this, dataRoot] {
        int group = 0;
        const QString names = store::DataFolderPath(dataRoot) + QLatin1String("/tivex.ini");
        if (QFile::exists(names)) {
            const auto lines = store::readTextLines(names);
            if (lines && !lines->isEmpty()) {
                const int remembered = store::wholeNumberOfText(lines->first());
                if (remembered > 0 && remembered < store::kGroupCount)
                    group = remembered;
            }
        }
        folder_ = store::GroupFolderPath(dataRoot, group);
        struct stat st = {};
        if (!stampOf(folder_, st) || !settled(st))
            return;
        names_ = store::ListGroupFolder(folder_);
        before_ = st;
        stamped_ = true;
    };
    // Where no thread can be started, the listing is read when it is asked for, as without this.
    (void)job_.start(readAhead);
}

QStringList ListingPrefetch::list(const QString &folder)
{
    wait();
    if (stamped_ && folder == folder_) {
        stamped_ = false;
        struct stat now = {};
        if (stampOf(folder, now) && sameStamp(now, before_))
            return std::move(names_);
    }
    names_.clear();
    stamped_ = false;
    return store::ListGroupFolder(folder);
}

} // namespace addressbook
