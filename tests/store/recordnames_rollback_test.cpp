// A mark change that cannot be finished is undone: when the old name cannot be removed after
// the new one was made, the entry is left under its old name only, never under both marks.
// The failing removal is made by standing in for the C library's unlink in this program.
#include "store/recordnames.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <dlfcn.h>

namespace {
// The path whose removal fails once; empty: every removal goes through.
QByteArray refusedUnlink;
} // namespace

extern "C" int unlink(const char *path)
{
    using Real = int (*)(const char *);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "unlink"));
    if (!refusedUnlink.isEmpty() && refusedUnlink == path) {
        refusedUnlink.clear();
        errno = EBUSY;
        return -1;
    }
    return real(path);
}

using namespace store;

TEST(RecordNamesRollback, AMarkChangeWhoseOldNameCannotGoIsUndone)
{
    testsupport::TempDir dir;
    const QString off = QString(kUnchecked) + kNameGap + QStringLiteral("山田");
    const QString on = QString(kChecked) + kNameGap + QStringLiteral("山田");
    dir.writeBytes(off, "a");
    const QString folder = dir.path(QString()).chopped(1);

    refusedUnlink = QFile::encodeName(dir.path(off));
    EXPECT_EQ(SetCheckMark(folder, off, kChecked), MarkResult::Failed);
    EXPECT_TRUE(refusedUnlink.isEmpty()); // the removal was tried
    EXPECT_EQ(dir.readBytes(off), QByteArray("a"));
    EXPECT_FALSE(QFileInfo::exists(dir.path(on)));

    // Once the removal works the change goes through.
    EXPECT_EQ(SetCheckMark(folder, off, kChecked), MarkResult::Renamed);
    EXPECT_EQ(dir.readBytes(on), QByteArray("a"));
    EXPECT_FALSE(QFileInfo::exists(dir.path(off)));
}
