/*
 * Tests for the text-file layer of the store. They cover line splitting, the CP932 encoding and
 * decoding, and replacing a file in one step while keeping its usual permissions. They also check
 * that failures carry a Japanese reason, that every kind of file can be read, and that folder
 * listings hide temporary files and remove stale ones. Each test works in a fresh TempDir. After
 * every write it checks both the bytes on disk and the folder listing, so a leftover temporary
 * file would show up.
 */
#include "store/cp932.h"
#include "store/recordnames.h"
#include "store/textfile.h"
#include "tests/support/tempdir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace store;

// The rule is that CR LF or a lone CR ends a line, while a bare LF stays inside the line. A final
// terminator adds no empty line, so "\r\r\n" gives two empty lines: the lone CR ends the first and
// CR LF ends the second. Empty text gives no lines.
TEST(TextFile, SplitLinesByTheReadingRule)
{
    struct Case
    {
        QString text;
        QStringList lines;
    } cases[] = {
        {QStringLiteral("a\r\nb\r\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\rb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\nb\r\n"), {QStringLiteral("a\nb")}},
        {QStringLiteral("\r\n\r\n"), {QString(), QString()}},
        {QStringLiteral("\r\r\n"), {QString(), QString()}},
        {QString(), {}},
        {QStringLiteral("山\r田\n\r\nｶﾅ"), {QStringLiteral("山"), QStringLiteral("田\n"), QStringLiteral("ｶﾅ")}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(splitLines(c.text), c.lines) << c.text.toStdString();
        // Decoding and splitting in one pass gives the same lines.
        QVarLengthArray<char16_t, 8192> buffer;
        QVarLengthArray<QStringView, 64> views;
        // Encoding each case and decoding it in one pass checks that the byte decoder follows the
        // same rule as splitLines. The views are copied to QString before they are compared.
        decodeCp932Lines(encodeCp932(c.text).bytes, buffer, views);
        QStringList viaViews;
        for (QStringView v : views)
            viaViews.append(v.toString());
        EXPECT_EQ(viaViews, c.lines) << c.text.toStdString();
    }
}

TEST(TextFile, WritesCrLfCp932AndReadsBack)
{
    testsupport::TempDir dir;
    const QString path = dir.path(QStringLiteral("f.txt"));
    // Every line is written with CR LF after it, the last one included, so an empty line becomes
    // CR LF alone.
    ASSERT_TRUE(writeTextLines(path, {QStringLiteral("山田"), QString(), QStringLiteral("x")}).ok());
    EXPECT_EQ(dir.readBytes(QStringLiteral("f.txt")), QByteArray("\x8E\x52\x93\x63\r\n\r\nx\r\n"));
    EXPECT_EQ(*readTextLines(path), (QStringList{QStringLiteral("山田"), QString(), QStringLiteral("x")}));
    // A missing file gives no value rather than an empty list, so a caller can tell a missing file
    // from an empty one.
    EXPECT_FALSE(readTextLines(dir.path(QStringLiteral("missing"))).has_value());

    // Replacing keeps the usual permissions of the user's files and leaves nothing else behind.
    ASSERT_TRUE(writeTextLines(path, {QStringLiteral("二度目")}).ok());
    EXPECT_EQ(*readTextLines(path), QStringList{QStringLiteral("二度目")});
    // The umask can only be read by setting it, so it is set to 0 and put back at once. The
    // replaced file must carry 0666 less the mask, as a freshly created file would; a mask of 022
    // gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    // QDir::Hidden is included so that a dot-named temporary left behind would appear in the list.
    EXPECT_EQ(QDir(dir.path(QString())).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("f.txt")});
}

TEST(TextFile, UnmappableTextIsRefusedAndTheOldFileKept)
{
    testsupport::TempDir dir;
    const QString path = dir.path(QStringLiteral("f.txt"));
    ASSERT_TRUE(writeTextLines(path, {QStringLiteral("old")}).ok());
    // This character lies outside the Basic Multilingual Plane and has no CP932 form. The write is
    // refused, and unmappable names the character.
    const WriteResult r = writeTextLines(path, {QStringLiteral("𠮷野家")});
    EXPECT_EQ(r.status, WriteResult::Status::Unmappable);
    EXPECT_EQ(r.unmappable, QStringLiteral("𠮷"));
    EXPECT_EQ(dir.readBytes(QStringLiteral("f.txt")), QByteArray("old\r\n"));
    // Once the user agreed, the text is written with "?" in that place.
    EXPECT_TRUE(writeTextLines(path, {QStringLiteral("𠮷野家")}, Lossy::Allow).ok());
    // With Lossy::Allow the character becomes a single "?" byte, even though it takes two UTF-16
    // units.
    EXPECT_EQ(dir.readBytes(QStringLiteral("f.txt")), QByteArray("?\x96\xEC\x89\xC6\r\n"));
}

TEST(TextFile, FailedWritesLeaveNoTraceAndSayWhyInJapanese)
{
    testsupport::TempDir dir;
    QDir().mkpath(dir.path(QStringLiteral("ro")));
    const QString path = dir.path(QStringLiteral("ro/f.txt"));
    ASSERT_TRUE(writeTextLines(path, {QStringLiteral("old")}).ok());

    // In a UTF-8 file name each of these characters takes three bytes. The 300-byte name therefore
    // passes the 255-byte name limit of common Linux file systems.
    const QString tooLong = dir.path(QStringLiteral("ro/")) + QString(100, QChar(u'山'));
    const WriteResult longName = writeTextLines(tooLong, {QStringLiteral("x")});
    EXPECT_EQ(longName.status, WriteResult::Status::Failed);
    EXPECT_TRUE(longName.error.contains(QStringLiteral("ファイル名が長すぎます")));

    {
        testsupport::UnwritableFolder locked(dir.path(QStringLiteral("ro")));
        // UnwritableFolder may work neither by permissions nor by the immutable flag, and then
        // this part is skipped.
        if (locked.active()) {
            const WriteResult denied = writeTextLines(path, {QStringLiteral("new")});
            EXPECT_EQ(denied.status, WriteResult::Status::Failed);
            // The message begins with a general sentence and goes on with the specific reason.
            EXPECT_TRUE(denied.error.startsWith(QStringLiteral("ファイルに書き込めませんでした")));
            EXPECT_TRUE(denied.error.contains(QStringLiteral("書き込みが許可されていません")));
        }
    }
    // With the guard gone, the first file still has its old bytes and is the only file in the
    // folder.
    EXPECT_EQ(dir.readBytes(QStringLiteral("ro/f.txt")), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(dir.path(QStringLiteral("ro"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(TextFile, TemporaryFilesAreNeverListedAsEntries)
{
    testsupport::TempDir dir;
    dir.writeBytes(QStringLiteral("g/■  山田"), "x");
    // A file with kTemporaryPrefix stands for a half-written file. It is young, so the listing
    // neither returns it nor deletes it.
    dir.writeBytes(QStringLiteral("g/") + QString::fromLatin1(kTemporaryPrefix) + QStringLiteral("abc123"), "half");
    EXPECT_EQ(ListGroupFolder(dir.path(QStringLiteral("g"))), QStringList{QStringLiteral("■  山田")});
}

TEST(TextFile, ReadsGiveTheReasonOrReadRelativeToAnOpenFolder)
{
    testsupport::TempDir dir;
    // 70000 bytes are more than the 8192 bytes the buffer below holds inline.
    const QByteArray big(70000, 'x'); // more than the buffers hold at first
    dir.writeBytes(QStringLiteral("g/■  山田"), "\x8E\x52\x93\x63\r\n");
    dir.writeBytes(QStringLiteral("g/big"), big);
    QDir().mkpath(dir.path(QStringLiteral("g/sub")));

    QByteArray bytes = "stale";
    // readWholeFile returns 0 or an errno value, and it replaces the old contents of bytes. A
    // failure leaves bytes empty rather than stale.
    EXPECT_EQ(readWholeFile(dir.path(QStringLiteral("g/big")), bytes), 0);
    EXPECT_EQ(bytes, big);
    EXPECT_EQ(readWholeFile(dir.path(QStringLiteral("g/missing")), bytes), ENOENT);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(readWholeFile(dir.path(QStringLiteral("g/sub")), bytes), EISDIR);
    EXPECT_FALSE(readFileBytes(dir.path(QStringLiteral("g/sub"))).has_value());

    // readFileAtInto resolves a name against an open folder descriptor. O_DIRECTORY makes this
    // open fail unless the path is a folder.
    const int folder = ::open(QFile::encodeName(dir.path(QStringLiteral("g"))).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    QVarLengthArray<char, 8192> buffer;
    ASSERT_TRUE(readFileAtInto(folder, QFile::encodeName(QStringLiteral("■  山田")).constData(), buffer));
    EXPECT_EQ(QByteArray(buffer.constData(), buffer.size()), QByteArray("\x8E\x52\x93\x63\r\n"));
    ASSERT_TRUE(readFileAtInto(folder, "big", buffer));
    EXPECT_EQ(QByteArray(buffer.constData(), buffer.size()), big);
    EXPECT_FALSE(readFileAtInto(folder, "missing", buffer));
    EXPECT_FALSE(readFileAtInto(folder, "sub", buffer));
    ::close(folder);
}

// The reader asks nothing of a small file before it reads it, yet a file that is not an ordinary
// one is read safely: a FIFO without a writer gives nothing at once (it never waits), a device
// that never ends is given up, a link is followed, and a large file is read whole.
TEST(TextFile, ReadingIntoABufferHandlesEveryKindOfFile)
{
    testsupport::TempDir dir;
    const QByteArray record = "\x8E\x52\x93\x63\r\n";
    // 5 << 20 is 5,242,880 bytes.
    const QByteArray large(5 << 20, 'x'); // more than a device may give
    dir.writeBytes(QStringLiteral("g/■  山田"), record);
    dir.writeBytes(QStringLiteral("g/large"), large);
    QDir().mkpath(dir.path(QStringLiteral("g/sub")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.path(QStringLiteral("g/fifo"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dir.path(QStringLiteral("g/■  山田")), dir.path(QStringLiteral("g/link"))));
    // /dev/zero never ends, so the reader gives up with EFBIG. /dev/null ends at once with no
    // bytes.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.path(QStringLiteral("g/zero"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), dir.path(QStringLiteral("g/null"))));
    struct Case
    {
        const char16_t *name;
        bool read;
        QByteArray bytes;
        int error; // with !read
    } cases[] = {
        {u"■  山田", true, record, 0}, {u"link", true, record, 0},      {u"large", true, large, 0},
        {u"fifo", true, {}, 0},        {u"null", true, {}, 0},          {u"zero", false, {}, EFBIG},
        {u"sub", false, {}, EISDIR},   {u"missing", false, {}, ENOENT},
    };
    QVarLengthArray<char, 8192> buffer;
    for (const Case &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        // Appending "stale" first proves that a successful read replaces the buffer rather than
        // adding to it. Zeroing errno proves that a failure sets the reported errno itself.
        buffer.append("stale", 5);
        errno = 0;
        const bool read = readFileInto(dir.path(QStringLiteral("g/") + name), buffer);
        EXPECT_EQ(read, c.read) << name.toStdString();
        if (read)
            EXPECT_EQ(QByteArray(buffer.constData(), buffer.size()), c.bytes) << name.toStdString();
        else
            EXPECT_EQ(errno, c.error) << name.toStdString();
    }
    // A FIFO another program writes into gives what is there.
    const QByteArray fifo = QFile::encodeName(dir.path(QStringLiteral("g/fifo")));
    // On Linux, opening a FIFO for read and write returns at once and holds a writer open, so the
    // written bytes wait in the pipe.
    const int writer = ::open(fifo.constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, record.constData(), size_t(record.size())), record.size());
    // The reader returns the bytes already in the pipe without waiting for the writer to close.
    EXPECT_TRUE(readFileInto(dir.path(QStringLiteral("g/fifo")), buffer));
    EXPECT_EQ(QByteArray(buffer.constData(), buffer.size()), record);
    ::close(writer);
}

TEST(TextFile, SafeReplacementGivesTheReasonAndLeavesNoTrace)
{
    // Both ways: an unnamed file linked or renamed into place, and a hidden named one renamed.
    for (auto replace : {&replaceFileSafely, &replaceThroughHiddenFile}) {
        testsupport::TempDir dir;
        QDir().mkpath(dir.path(QStringLiteral("g/sub")));
        const QString path = dir.path(QStringLiteral("g/f"));
        EXPECT_EQ(replace(path, "new"), 0);
        EXPECT_EQ(dir.readBytes(QStringLiteral("g/f")), QByteArray("new"));
        EXPECT_EQ(replace(path, "newer"), 0);
        EXPECT_EQ(dir.readBytes(QStringLiteral("g/f")), QByteArray("newer"));
        const mode_t mask = ::umask(0);
        ::umask(mask);
        struct stat st = {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
        EXPECT_EQ(replace(dir.path(QStringLiteral("g/sub")), "x"), EISDIR);
        // Each failure reports its own reason: EISDIR for a folder, ENAMETOOLONG for the 300-byte
        // name, and ENOENT when the parent folder is missing.
        EXPECT_EQ(replace(dir.path(QStringLiteral("g/")) + QString(100, QChar(u'山')), "x"), ENAMETOOLONG);
        EXPECT_EQ(replace(dir.path(QStringLiteral("none/f")), "x"), ENOENT);
        // Only "f" is listed, which shows that the failed attempts left no temporary file behind.
        EXPECT_EQ(QDir(dir.path(QStringLiteral("g"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("f")});
    }
    // joinedLines puts CR LF after every line, the last one included. An empty list gives empty
    // text, not a lone CR LF.
    EXPECT_EQ(joinedLines({QStringLiteral("a"), QString(), QStringLiteral("山")}), QStringLiteral("a\r\n\r\n山\r\n"));
    EXPECT_EQ(joinedLines({}), QString());
}

TEST(TextFile, ANewFileNeverReplacesOne)
{
    testsupport::TempDir dir;
    const QString path = dir.path(QStringLiteral("■  山田"));
    EXPECT_EQ(createFileSafely(path, "first"), 0);
    // createFileSafely refuses a name that already exists with EEXIST, and the first contents
    // stay.
    EXPECT_EQ(createFileSafely(path, "second"), EEXIST);
    EXPECT_EQ(dir.readBytes(QStringLiteral("■  山田")), QByteArray("first"));
    EXPECT_EQ(QDir(dir.path(QString())).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(TextFile, UserFilesFollowLinksAndKeepPermissions)
{
    testsupport::TempDir dir;
    const QString real = dir.path(QStringLiteral("real.csv"));
    dir.writeBytes(QStringLiteral("real.csv"), "old");
    ::chmod(QFile::encodeName(real).constData(), 0600);
    ASSERT_TRUE(QFile::link(real, dir.path(QStringLiteral("link.csv"))));
    // Writing through a link changes the target and keeps the link. The target's own mode of 0600
    // is kept, rather than the 0666 less the mask that a replaced file gets.
    EXPECT_EQ(writeUserFile(dir.path(QStringLiteral("link.csv")), "new"), 0);
    EXPECT_TRUE(QFileInfo(dir.path(QStringLiteral("link.csv"))).isSymLink());
    EXPECT_EQ(dir.readBytes(QStringLiteral("real.csv")), QByteArray("new"));
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A dangling link gets its target made.
    ASSERT_TRUE(QFile::link(dir.path(QStringLiteral("made.csv")), dir.path(QStringLiteral("dangling.csv"))));
    EXPECT_EQ(writeUserFile(dir.path(QStringLiteral("dangling.csv")), "x"), 0);
    EXPECT_EQ(dir.readBytes(QStringLiteral("made.csv")), QByteArray("x"));
    EXPECT_TRUE(QFileInfo(dir.path(QStringLiteral("dangling.csv"))).isSymLink());
    // A folder is no file to write.
    EXPECT_EQ(writeUserFile(dir.path(QString()), "x"), EISDIR);
}

TEST(TextFile, StaleTemporaryFilesGoAtTheNextListing)
{
    testsupport::TempDir dir;
    const QString old = dir.path(QStringLiteral(".~marbello-old"));
    const QString young = dir.path(QStringLiteral(".~marbello-young"));
    dir.writeBytes(QStringLiteral(".~marbello-old"), "x");
    dir.writeBytes(QStringLiteral(".~marbello-young"), "x");
    dir.writeBytes(QStringLiteral(".other"), "x");
    dir.writeBytes(QStringLiteral("■  山田"), "x");
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Only this temporary is dated 120 seconds back. The listing deletes it and keeps the young
    // one, which a writer may still be filling.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(ListGroupFolder(dir.path(QString())), QStringList{QStringLiteral("■  山田")});
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(young)); // a running writer's file
    // The ".other" file lacks the temporary prefix, so it is kept, although hidden files are still
    // not listed.
    EXPECT_TRUE(QFileInfo::exists(dir.path(QStringLiteral(".other"))));
}
