// The entry names start-up reads ahead on a thread of its own: whatever happens to the folder
// between the start of that reading and the moment the names are asked for, the names handed
// over are those the folder holds when they are asked for.
#include "addressbook/listingprefetch.h"
#include "store/datafolder.h"
#include "store/groupnames.h"
#include "store/recordnames.h"
#include "tests/support/tempdir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace {

QString entry(bool checked, const QString &name)
{
    return QString(checked ? store::kChecked : store::kUnchecked) + store::kNameGap + name;
}

// A data folder with 20 entries in groups 0 and 2, untouched for a minute.
struct Home
{
    testsupport::TempDir dir;
    Home()
    {
        store::EnsureDataLayout(dir.root());
        for (int group : {0, 2})
            for (int i = 0; i < 20; ++i)
                add(group, entry(i % 3 == 0, QStringLiteral("山田%1").arg(i)));
        settle(0);
        settle(2);
    }
    QString folder(int group) const { return store::GroupFolderPath(dir.root(), group); }
    QString file(int group, const QString &name) const { return folder(group) + QLatin1Char('/') + name; }
    void add(int group, const QString &name) const
    {
        dir.writeBytes(QStringLiteral("Tiv_Data/Gro%1/").arg(group) + name, QByteArray("x"));
    }
    void settle(int group) const
    {
        timespec times[2];
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 60;
        times[1] = times[0];
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder(group)).constData(), times, 0), 0);
    }
    void selectGroup(int group) const
    {
        QStringList lines{QString::number(group)};
        for (int n = 0; n < store::kGroupCount; ++n)
            lines << store::DefaultGroupName(n);
        dir.writeLines(QStringLiteral("Tiv_Data/tivex.ini"), lines);
    }
};

TEST(ListingPrefetch, TheNamesHandedOverAreThoseTheFolderHoldsWhenAsked)
{
    struct Case
    {
        const char *what;
        int selected; // the group tivex.ini names; -1: no tivex.ini
        std::function<void(const Home &)> meanwhile;
        int asked; // the group asked for
    };
    const Case cases[] = {
        {"nothing changes", -1, [](const Home &) {}, 0},
        {"an entry is added", -1, [](const Home &h) { h.add(0, entry(false, QStringLiteral("後藤"))); }, 0},
        {"an entry is checked", -1,
         [](const Home &h) {
             QFile::rename(h.file(0, entry(false, QStringLiteral("山田1"))),
                           h.file(0, entry(true, QStringLiteral("山田1"))));
         },
         0},
        {"an entry is deleted", -1,
         [](const Home &h) { QFile::remove(h.file(0, entry(true, QStringLiteral("山田3")))); }, 0},
        {"tivex.ini names group 2", 2, [](const Home &) {}, 2},
        {"group 2 changes", 2, [](const Home &h) { h.add(2, entry(true, QStringLiteral("青木"))); }, 2},
        {"another group is asked for", 2, [](const Home &) {}, 0},
    };
    // The change comes while the folder is being read, or after it has been read.
    for (bool readFirst : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(readFirst);
            Home home;
            if (c.selected >= 0)
                home.selectGroup(c.selected);
            addressbook::ListingPrefetch listing;
            listing.start(home.dir.root());
            if (readFirst)
                listing.wait();
            c.meanwhile(home);
            const QStringList names = listing.list(home.folder(c.asked));
            EXPECT_EQ(names, store::ListGroupFolder(home.folder(c.asked)));
            EXPECT_GE(names.size(), 19);
            // Later questions read the folder afresh.
            home.add(c.asked, entry(false, QStringLiteral("後から")));
            EXPECT_EQ(listing.list(home.folder(c.asked)), store::ListGroupFolder(home.folder(c.asked)));
            EXPECT_EQ(listing.list(home.folder(c.asked)).size(), names.size() + 1);
        }
    }
}

} // namespace
