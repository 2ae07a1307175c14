// The batch writer: names are given only at commit, in staging order; a new file never replaces
// one; a batch dropped or killed leaves nothing visible; the descriptors it holds are given back.
#include "store/batchwriter.h"
#include "store/recordnames.h"
#include "store/textfile.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

using store::BatchWriter;
using Put = store::BatchWriter::Put;

namespace {

// Every name in the folder, hidden ones included, sorted.
QStringList everyName(const QString &folder)
{
    // Only files are listed, hidden ones included, so a dot-named temporary file would show up
    // while a subfolder would not.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

int openDescriptors()
{
    // Each entry of /proc/self/fd is one open descriptor of this process. The count is only
    // compared with an earlier count, never with a fixed number.
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

} // namespace

TEST(BatchWriter, NamesAppearOnlyAtCommitInStagingOrderAndAreWhole)
{
    testsupport::TempDir dir;
    dir.writeBytes(QStringLiteral("old"), "old content");
    // The folder path is dir.path of an empty name with its last character removed.
    const QString folder = dir.path(QString()).chopped(1);
    const int descriptors = openDescriptors();
    // The batch holds up to 8 entries. The three puts below use the default mode, ReplaceExisting
    // and Create.
    BatchWriter writer(8);
    ASSERT_EQ(writer.stage(dir.path(QStringLiteral("a")), "A"), 0);
    ASSERT_EQ(writer.stage(dir.path(QStringLiteral("old")), "new content", Put::ReplaceExisting), 0);
    ASSERT_EQ(writer.stage(dir.path(QStringLiteral("b")), "B", Put::Create), 0);
    EXPECT_EQ(writer.staged(), 3);
    // Nothing is visible before the commit, not even a temporary file.
    EXPECT_EQ(everyName(folder), QStringList{QStringLiteral("old")});
    EXPECT_EQ(dir.readBytes(QStringLiteral("old")), QByteArray("old content"));

    // commit returns one result per staged file in staging order, each with its file name and an
    // errno value, where 0 means success.
    const auto named = writer.commit();
    ASSERT_EQ(named.size(), 3u);
    EXPECT_EQ(named[0].fileName, QStringLiteral("a"));
    EXPECT_EQ(named[1].fileName, QStringLiteral("old"));
    EXPECT_EQ(named[2].fileName, QStringLiteral("b"));
    for (const auto &n : named)
        EXPECT_EQ(n.error, 0);
    EXPECT_EQ(everyName(folder), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("old")}));
    EXPECT_EQ(dir.readBytes(QStringLiteral("old")), QByteArray("new content"));
    EXPECT_EQ(dir.readBytes(QStringLiteral("a")), QByteArray("A"));
    EXPECT_EQ(writer.staged(), 0);
    // The staged files' descriptors are closed; the folder's own stays open for the next batch.
    EXPECT_LE(openDescriptors(), descriptors + 1);
}

TEST(BatchWriter, ANewFileNeverReplacesOne)
{
    testsupport::TempDir dir;
    const QString folder = dir.path(QString()).chopped(1);
    // Three names are taken: 山田 and "山田   1" with the checked mark, and "山田   2" with the
    // unchecked mark.
    const QString taken = QString(store::kChecked) + store::kNameGap + QStringLiteral("山田");
    const QString takenUnmarked = QString(store::kUnchecked) + store::kNameGap + QStringLiteral("山田   2");
    const QString takenFirst = QString(store::kChecked) + store::kNameGap + QStringLiteral("山田   1");
    dir.writeBytes(taken, "theirs");
    dir.writeBytes(takenFirst, "theirs 1");
    dir.writeBytes(takenUnmarked, "theirs too");

    struct Case
    {
        const char *why;
        bool withNextName;
        int error;
        QString name;
    } cases[] = {
        {"no next name: the clash is reported", false, EEXIST, taken},
        {"the next free number, past a taken one and one the other mark carries", true, 0,
         QString(store::kChecked) + store::kNameGap + QStringLiteral("山田   3")},
    };
    // Each case uses a fresh writer so nothing carries over from the previous case.
    for (const Case &c : cases) {
        BatchWriter writer;
        // StageNewRecordFile skips 1 and 2, since a number counts as taken under either mark, and
        // stages number 3 under the checked mark.
        if (c.withNextName)
            ASSERT_EQ(store::StageNewRecordFile(writer, folder, QStringLiteral("山田"), taken, "mine"), 0);
        else
            ASSERT_EQ(writer.stage(dir.path(taken), "mine", Put::Create), 0);
        const auto named = writer.commit();
        ASSERT_EQ(named.size(), 1u);
        EXPECT_EQ(named[0].error, c.error) << c.why;
        EXPECT_EQ(named[0].fileName, c.name) << c.why;
        EXPECT_EQ(dir.readBytes(taken), QByteArray("theirs")) << c.why;
        EXPECT_EQ(dir.readBytes(takenUnmarked), QByteArray("theirs too")) << c.why;
        EXPECT_EQ(dir.readBytes(takenFirst), QByteArray("theirs 1")) << c.why;
        if (c.error == 0) {
            EXPECT_EQ(dir.readBytes(c.name), QByteArray("mine")) << c.why;
        }
        // No dot-named temporary file may be left behind, whether the commit succeeded or failed.
        for (const QString &name : everyName(folder))
            EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << c.why << ": " << name.toStdString();
    }
}

TEST(BatchWriter, DroppedStoppedAndBoundFilesLeaveNothing)
{
    testsupport::TempDir dir;
    const QString folder = dir.path(QString()).chopped(1);
    dir.writeBytes(QStringLiteral("taken"), "theirs");
    {
        // A writer that goes away without a commit.
        BatchWriter writer;
        ASSERT_EQ(writer.stage(dir.path(QStringLiteral("x")), "X"), 0);
        ASSERT_EQ(writer.stage(dir.path(QStringLiteral("taken")), "mine", Put::ReplaceExisting), 0);
    }
    // The writer's destruction without a commit leaves neither the new file nor any change to
    // "taken".
    EXPECT_EQ(everyName(folder), QStringList{QStringLiteral("taken")});
    EXPECT_EQ(dir.readBytes(QStringLiteral("taken")), QByteArray("theirs"));

    // Stop: the files after the first failure are dropped.
    BatchWriter writer;
    ASSERT_EQ(writer.stage(dir.path(QStringLiteral("first")), "1"), 0);
    ASSERT_EQ(writer.stage(dir.path(QStringLiteral("taken")), "mine", Put::Create), 0);
    ASSERT_EQ(writer.stage(dir.path(QStringLiteral("after")), "3"), 0);
    // With Stop, the clash on "taken" gives EEXIST and the later file is cancelled, so only
    // "first" is written.
    auto named = writer.commit(BatchWriter::OnFailure::Stop);
    ASSERT_EQ(named.size(), 3u);
    EXPECT_EQ(named[0].error, 0);
    EXPECT_EQ(named[1].error, EEXIST);
    EXPECT_EQ(named[2].error, ECANCELED);
    EXPECT_EQ(everyName(folder), (QStringList{QStringLiteral("first"), QStringLiteral("taken")}));

    // A bound file (a picture after its entry) goes only with the file before it; GoOn carries
    // on with the rest.
    ASSERT_EQ(writer.stage(dir.path(QStringLiteral("taken")), "mine", Put::Create), 0);
    ASSERT_EQ(writer.stage(dir.path(QStringLiteral("taken.bmp")), "picture"), 0);
    // taken.bmp is bound to "taken". Its commit depends on the file staged just before it.
    writer.bindToPrevious();
    ASSERT_EQ(writer.stage(dir.path(QStringLiteral("other")), "O"), 0);
    ASSERT_EQ(writer.stage(dir.path(QStringLiteral("other.bmp")), "P"), 0);
    writer.bindToPrevious();
    // The default commit goes on after a failure. Only the bound picture shares the EEXIST failure
    // and is cancelled, while other and other.bmp are written.
    named = writer.commit();
    EXPECT_EQ(named[0].error, EEXIST);
    EXPECT_EQ(named[1].error, ECANCELED);
    EXPECT_EQ(named[2].error, 0);
    EXPECT_EQ(named[3].error, 0);
    EXPECT_EQ(everyName(folder), (QStringList{QStringLiteral("first"), QStringLiteral("other"),
                                              QStringLiteral("other.bmp"), QStringLiteral("taken")}));
}

TEST(BatchWriter, FailuresAreToldAndRemovalsCount)
{
    testsupport::TempDir dir;
    BatchWriter writer(3);
    // Staging fails at once with the errno value, and nothing is staged, both for a missing folder
    // and for a 300-character name.
    EXPECT_EQ(writer.stage(dir.path(QStringLiteral("missing/a")), "A"), ENOENT);
    EXPECT_EQ(writer.stage(dir.path(QString(300, QLatin1Char('n'))), "A"), ENAMETOOLONG);
    EXPECT_EQ(writer.staged(), 0);
    // The third CRLF-separated part of the message explains the ENOENT error.
    EXPECT_EQ(store::writeErrorText(dir.path(QStringLiteral("missing/a")), ENOENT).section(QStringLiteral("\r\n"), 2),
              QStringLiteral("（保存先のフォルダがありません）"));

    dir.writeBytes(QStringLiteral("gone"), "g");
    // remove returns 0 whether the file existed, was absent or had no folder.
    EXPECT_EQ(writer.remove(dir.path(QStringLiteral("gone"))), 0);
    EXPECT_EQ(writer.remove(dir.path(QStringLiteral("never there"))), 0);
    EXPECT_EQ(writer.remove(dir.path(QStringLiteral("no folder/x"))), 0);
    EXPECT_FALSE(QFile::exists(dir.path(QStringLiteral("gone"))));
    ASSERT_EQ(writer.stage(dir.path(QStringLiteral("a")), "A"), 0);
    EXPECT_FALSE(writer.full());
    ASSERT_EQ(writer.stage(dir.path(QStringLiteral("b")), "B"), 0);
    EXPECT_TRUE(writer.full()); // one removal and two files fill a batch of three
    // The commit returns results only for the two staged files, not for the removal, and emptying
    // the batch clears full().
    EXPECT_EQ(writer.commit().size(), 2u);
    EXPECT_FALSE(writer.full());
    EXPECT_GE(BatchWriter::defaultCapacity(), 16);
}

TEST(BatchWriter, KeepsTheModeAskedForAndTheUsersFileItsOwn)
{
    testsupport::TempDir dir;
    const QString path = dir.path(QStringLiteral("export.csv"));
    // writeOneFile creates the file with the 0640 mode that was asked for.
    ASSERT_EQ(store::writeOneFile(path, "one", Put::Replace, {}, 0640), 0);
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    // After a chmod to 0600, writeUserFile replaces the content but keeps the user's mode.
    ASSERT_EQ(store::writeUserFile(path, "two"), 0);
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(dir.readBytes(QStringLiteral("export.csv")), QByteArray("two"));
}
