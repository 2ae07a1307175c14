// The order of flushes and names: a saved file's data is flushed before it takes its name and
// its folder after; a bulk run or an import flushes the file system once per batch, then gives
// the names, then flushes each folder once. The C library's flush, link, rename and remove
// calls are stood in for in this program and logged while a test watches.
#include "addressbook/addressbook.h"
#include "listops/groupops.h"
#include "listops/honorifics.h"
#include "picture/picturename.h"
#include "platform/testing/recordingdesktop.h"
#include "platform/testing/scriptedprompter.h"
#include "store/cp932.h"
#include "store/datafolder.h"
#include "store/record.h"
#include "store/recordnames.h"
#include "store/textfile.h"
#include "tests/support/tempdir.h"
#include "tool/exporter.h"
#include "tool/groupentries.h"
#include "tool/importer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Calls are logged only while this is set, so the set-up writes and Qt's own file work outside a
// watch stay out of the shared log in calls.
bool watching = false;
std::vector<std::string> calls;

template <typename F> F real(const char *name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// "dir" for a folder, "file" for anything else.
std::string kindOf(int fd)
{
    // A failed fstat also counts as "file", so only a descriptor known to be a folder is logged as
    // "dir".
    struct stat st = {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? "dir" : "file";
}

// A name as the log shows it: hidden temporary files as ".tmp", others as they are.
std::string shown(const char *name)
{
    // Keeps only the last path part and shows any staged file as ".tmp", so the expected logs
    // don't depend on the random part of a temporary name; for example, a path ending in "/Gro0/"
    // plus the temporary prefix and "x1" logs as ".tmp". A null name becomes empty.
    std::string s = name ? name : "";
    const size_t slash = s.rfind('/');
    if (slash != std::string::npos)
        s = s.substr(slash + 1);
    if (s.rfind(store::kTemporaryPrefix, 0) == 0)
        return ".tmp";
    return s;
}

// A zero result logs the call as it is; any other result gets " EEXIST" appended, the only failure
// the tests expect, which is a link onto a taken name.
void log(const std::string &call, int result)
{
    if (watching)
        calls.push_back(result == 0 ? call : call + " EEXIST");
}

} // namespace

extern "C" {

// The real call runs first and is logged after it, so the log follows the order in which the calls
// finished.
int fsync(int fd)
{
    const int r = real<int (*)(int)>("fsync")(fd);
    log("fsync " + kindOf(fd), r);
    return r;
}

// Logged apart from fsync, so a test can tell a file's data flush from a full flush.
int fdatasync(int fd)
{
    const int r = real<int (*)(int)>("fdatasync")(fd);
    log("fdatasync " + kindOf(fd), r);
    return r;
}

// One call flushes the whole file system; the log keeps no descriptor kind for it.
int syncfs(int fd)
{
    const int r = real<int (*)(int)>("syncfs")(fd);
    log("syncfs", r);
    return r;
}

// A new name comes from linking a staged file, which fails instead of replacing a name already
// there; the failing errno is passed to log, so such a try shows as "link name EEXIST".
int linkat(int olddirfd, const char *oldpath, int newdirfd, const char *newpath, int flags)
{
    const int r =
        real<int (*)(int, const char *, int, const char *, int)>("linkat")(olddirfd, oldpath, newdirfd, newpath, flags);
    // errno is saved before the logging, whose string building and push_back may change it, and
    // put back, so the caller still sees the real call's error.
    const int saved = errno;
    log("link " + shown(newpath), r == 0 ? 0 : saved);
    errno = saved;
    return r;
}

int renameat(int olddirfd, const char *oldpath, int newdirfd, const char *newpath)
{
    const int r = real<int (*)(int, const char *, int, const char *)>("renameat")(olddirfd, oldpath, newdirfd, newpath);
    const int saved = errno;
    log("rename " + shown(oldpath) + " " + shown(newpath), r);
    errno = saved;
    return r;
}

// Only removals that succeed are logged; a failed unlink leaves no line.
int unlinkat(int dirfd, const char *path, int flags)
{
    const int r = real<int (*)(int, const char *, int)>("unlinkat")(dirfd, path, flags);
    const int saved = errno;
    if (r == 0)
        log("unlink " + shown(path), 0);
    errno = saved;
    return r;
}

} // extern "C"

namespace {

using Calls = std::vector<std::string>;

// Builds an entry name with the checked mark, the gap and the UTF-8 name; off does the same with
// the unchecked mark.
std::string on(const char *name)
{
    return QString(QString(store::kChecked) + store::kNameGap + QString::fromUtf8(name)).toStdString();
}
std::string off(const char *name)
{
    return QString(QString(store::kUnchecked) + store::kNameGap + QString::fromUtf8(name)).toStdString();
}

class SyncOrder : public ::testing::Test
{
protected:
    // Each test gets a fresh temporary data root laid out for the address book, with no entries
    // yet.
    SyncOrder()
    {
        root = dir.root();
        store::EnsureDataLayout(root, store::Layout::AddressBook);
    }
    // Whatever happened inside a watch, logging is off once the test ends.
    ~SyncOrder() override { watching = false; }
    // Clears the log, records only the calls f makes, and returns them by value.
    template <typename F> Calls watch(F &&f)
    {
        calls.clear();
        watching = true;
        f();
        watching = false;
        return calls;
    }
    QString entryPath(int group, const std::string &entry) const
    {
        return store::GroupFolderPath(root, group) + QLatin1Char('/') + QString::fromStdString(entry);
    }
    // Name1 is the entry name less its first three characters, so the stored record names the
    // entry it is filed under.
    void storeEntry(int group, const std::string &entry, const QString &address)
    {
        store::AddressRecord r;
        r[store::Name1] = QString::fromStdString(entry).mid(3);
        r[store::Address1] = address;
        ASSERT_TRUE(store::WriteRecordFile(entryPath(group, entry), r).ok());
    }
    testsupport::TempDir dir;
    QString root;
};

} // namespace

// The cases run in order on one folder: the second finds 山田 from the set-up, the third finds it
// taken, and the last replaces the tivex.ini the fourth wrote.
TEST_F(SyncOrder, ASaveFlushesTheFileBeforeItsNameAndTheFolderAfter)
{
    storeEntry(0, on("山田"), QStringLiteral("東京都"));
    store::AddressRecord r;
    r[store::Name1] = QStringLiteral("山田");
    r[store::Address1] = QStringLiteral("大阪府");
    struct Case
    {
        const char *why;
        std::function<void()> save;
        Calls expected;
    } cases[] = {
        {"a new entry's file",
         [&] { ASSERT_TRUE(store::WriteRecordFile(entryPath(0, on("佐藤")), r).ok()); },
         {"fdatasync file", "link " + on("佐藤"), "fsync dir"}},
        {"an entry's file replaced (保存 or auto-save of the open entry)",
         [&] { ASSERT_TRUE(store::WriteRecordFile(entryPath(0, on("山田")), r).ok()); },
         {"fdatasync file", "link .tmp", "rename .tmp " + on("山田"), "fsync dir"}},
        {"a new entry whose name another program took meanwhile",
         [&] {
             // Receives the path the store actually used.
             QString written;
             ASSERT_TRUE(store::WriteNewRecordFile(entryPath(0, on("山田")), QStringLiteral("山田"), r,
                                                   store::Lossy::Refuse, &written)
                             .ok());
             // The link to 山田 fails because the name exists, so the store tries the next name, 山田
             // with a numbered suffix, and reports it here.
             EXPECT_EQ(written, entryPath(0, on("山田   1")));
         },
         {"fdatasync file", "link " + on("山田") + " EEXIST", "link " + on("山田   1"), "fsync dir"}},
        {"the group names, new",
         [&] {
             ASSERT_TRUE(
                 store::writeTextLines(root + QStringLiteral("Tiv_Data/tivex.ini"), {QStringLiteral("友人")}).ok());
         },
         {"fdatasync file", "link tivex.ini", "fsync dir"}},
        {"the group names, replaced",
         [&] {
             ASSERT_TRUE(
                 store::writeTextLines(root + QStringLiteral("Tiv_Data/tivex.ini"), {QStringLiteral("家族")}).ok());
         },
         {"fdatasync file", "link .tmp", "rename .tmp tivex.ini", "fsync dir"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(watch(c.save), c.expected) << c.why;
}

TEST_F(SyncOrder, AnImportFlushesOnceThenNamesThenFlushesTheFolder)
{
    // Five rows with only a number and a name, imported into group 3, which holds no entries yet.
    dir.writeLines(QStringLiteral("in.csv"),
                   {QStringLiteral("1,,,,青木,,,,,,,,,,,,,,,,,"), QStringLiteral("2,,,,井上,,,,,,,,,,,,,,,,,"),
                    QStringLiteral("3,,,,上田,,,,,,,,,,,,,,,,,"), QStringLiteral("4,,,,江藤,,,,,,,,,,,,,,,,,"),
                    QStringLiteral("5,,,,大野,,,,,,,,,,,,,,,,,")});
    platform::testing::ScriptedPrompter prompter;
    prompter.answer(platform::Prompter::Answer::Yes);
    tool::ProgressSink progress;
    tool::GroupEntries entries;
    const Calls got = watch([&] {
        EXPECT_TRUE(tool::runFileImport(store::GroupFolderPath(root, 3), entries, dir.path(QStringLiteral("in.csv")),
                                        prompter, progress)
                        .complete());
    });
    // No per-file data flush: a single syncfs before the first name, one link per row in CSV
    // order, then one folder flush.
    const Calls expected = {"syncfs",
                            "link " + on("青木"),
                            "link " + on("井上"),
                            "link " + on("上田"),
                            "link " + on("江藤"),
                            "link " + on("大野"),
                            "fsync dir"};
    EXPECT_EQ(got, expected);
}

TEST_F(SyncOrder, BulkRunsFlushOncePerBatchAndRemoveTheOtherMarkOnlyAfter)
{
    storeEntry(0, on("青木"), QStringLiteral("a"));
    storeEntry(0, on("井上"), QStringLiteral("b"));
    // 上田 is unchecked in group 0 but checked in group 1, so the copy must add the unchecked one
    // and only then remove the checked twin.
    storeEntry(0, off("上田"), QStringLiteral("c"));
    storeEntry(1, on("上田"), QStringLiteral("old")); // the other mark's twin in the target
    QDir().mkpath(picture::PictureFolderPath(root));
    const QString picture = picture::PictureFileName(root, 0, QString::fromStdString(on("井上")));
    {
        QFile f(picture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BM");
    }
    // The name the picture for 井上 takes in group 1, as the log shows it.
    const std::string targetPicture =
        shown(QFile::encodeName(picture::PictureFileName(root, 1, QString::fromStdString(on("井上")))).constData());
    platform::testing::ScriptedPrompter prompter;
    // Listed once and used by all three runs; the copy and the honorific change leave these names
    // in group 0 as they are.
    const QStringList fileG = store::ListGroupFolder(store::GroupFolderPath(root, 0));

    prompter.answer(platform::Prompter::Answer::Yes);
    Calls got = watch([&] {
        listops::BulkCopy({root, 0, 1, fileG, listops::BulkOption::All}, prompter, QStringLiteral("t"));
    });
    // One syncfs, then the links in listing order, each picture right after its entry, two folder
    // flushes, and only after them the unlink of the twin and a last folder flush.
    Calls expected = {
        "syncfs",    "link " + on("井上"), "link " + targetPicture, "link " + on("青木"), "link " + off("上田"),
        "fsync dir", "fsync dir",          "unlink " + on("上田"),  "fsync dir"};
    EXPECT_EQ(got, expected) << "copy";

    // An answer is scripted again before each run.
    prompter.answer(platform::Prompter::Answer::Yes);
    got = watch([&] {
        listops::ChangeHonorifics({root, 0, fileG, listops::BulkOption::All, 1, QStringLiteral("殿")}, prompter,
                                  QStringLiteral("t"));
    });
    // Each file is replaced through a staged file and a rename, with one syncfs before the batch
    // and one folder flush after it.
    expected = {"syncfs",
                "link .tmp",
                "rename .tmp " + on("井上"),
                "link .tmp",
                "rename .tmp " + on("青木"),
                "link .tmp",
                "rename .tmp " + off("上田"),
                "fsync dir"};
    EXPECT_EQ(got, expected) << "honorifics";

    prompter.answer(platform::Prompter::Answer::Yes);
    got = watch([&] {
        listops::BulkDelete({root, 0, fileG, listops::BulkOption::All}, prompter, QStringLiteral("t"));
    });
    // A delete makes no syncfs: it removes each entry and its picture, then flushes two folders.
    expected = {"unlink " + on("井上"),
                "unlink " + shown(QFile::encodeName(picture).constData()),
                "unlink " + on("青木"),
                "unlink " + off("上田"),
                "fsync dir",
                "fsync dir"};
    EXPECT_EQ(got, expected) << "delete";
}

TEST_F(SyncOrder, AnExportRewritesOlderFilesInOneBatchBeforeItWritesTheCsv)
{
    // Three files of the older layout (twelve lines and more, no header) and one of the current.
    const char *older[] = {"青木", "井上", "上田"};
    // Each older file has 14 lines: twelve numbered ones, a memo and an empty line, with no
    // header.
    for (const char *name : older) {
        QStringList lines;
        for (int i = 0; i < 12; ++i)
            lines << QStringLiteral("%1 %2").arg(QString::fromUtf8(name)).arg(i);
        lines << QStringLiteral("古いメモ") << QString();
        dir.writeLines(QString::fromStdString("Tiv_Data/Gro2/" + on(name)), lines);
    }
    storeEntry(2, on("江藤"), QStringLiteral("東京都"));
    const QString folder = store::GroupFolderPath(root, 2);
    tool::ProgressSink progress;
    const Calls got = watch([&] {
        const tool::ExportOutcome outcome =
            tool::exportGroupToCsv(folder, tool::ExportMode::All, dir.path(QStringLiteral("out.csv")), progress);
        EXPECT_TRUE(outcome.ok());
        EXPECT_EQ(outcome.exported, 4);
    });
    // The names in the order the export meets the files.
    Calls expected = {"syncfs"};
    for (const QString &entry : store::ListGroupFolder(folder)) {
        if (entry.endsWith(QStringLiteral("江藤")))
            continue;
        expected.push_back("link .tmp");
        expected.push_back("rename .tmp " + entry.toStdString());
    }
    // After the batch's folder flush the CSV is saved as a single new file: data flush, link,
    // folder flush.
    expected.insert(expected.end(), {"fsync dir", "fdatasync file", "link out.csv", "fsync dir"});
    EXPECT_EQ(got, expected);
    // After the rewrite, the line at index 12 of each older file holds the record header.
    for (const char *name : older)
        EXPECT_EQ(
            store::splitLines(store::decodeCp932(dir.readBytes(QString::fromStdString("Tiv_Data/Gro2/" + on(name)))))
                .value(12),
            store::kRecordHeader)
            << name;

    // Converted once: a second export writes nothing but the CSV.
    const Calls again = watch([&] {
        EXPECT_TRUE(
            tool::exportGroupToCsv(folder, tool::ExportMode::All, dir.path(QStringLiteral("out.csv")), progress).ok());
    });
    // out.csv now exists, so it is replaced through a staged file and a rename.
    EXPECT_EQ(again, (Calls{"fdatasync file", "link .tmp", "rename .tmp out.csv", "fsync dir"}));
}

// The editor's automatic writes at each keystroke replace the file (a staged file, then the
// name) without waiting for the disk; leaving the entry flushes its file and then its folder,
// once; 保存 and the close wait for the disk as before.
TEST_F(SyncOrder, AutoSaveFlushesWhenTheEntryIsLeftNotAtEachKeystroke)
{
    storeEntry(0, on("山田"), QStringLiteral("東京都"));
    storeEntry(0, on("佐藤"), QStringLiteral("大阪府"));
    storeEntry(1, on("田中"), QStringLiteral("京都府"));
    const std::string yamada = on("山田");
    // Each keystroke replaces the file with no flush of any kind.
    const Calls typed = {"link .tmp", "rename .tmp " + yamada};
    // Leaving the entry flushes the file's data and then its folder, once.
    const Calls flushed = {"fdatasync file", "fsync dir"};
    const Calls saved = {"fdatasync file", "link .tmp", "rename .tmp " + yamada, "fsync dir"};
    // Appends 'a', 'b', … one letter per keystroke and sets the field each time, so five
    // keystrokes make five writes.
    auto typeInto = [](addressbook::AddressBook &book, int keystrokes) {
        QString text = book.field(store::Address2);
        for (int k = 0; k < keystrokes; ++k)
            book.setField(store::Address2, text += QLatin1Char('a' + k));
    };
    // Repeats a call sequence n times, for the expected log of n keystrokes.
    auto times = [](const Calls &calls, int n) {
        Calls all;
        for (int k = 0; k < n; ++k)
            all.insert(all.end(), calls.begin(), calls.end());
        return all;
    };
    struct Case
    {
        const char *why;
        std::function<void(addressbook::AddressBook &)> leave;
        Calls expected; // after the typing
    } cases[] = {
        {"another entry opened",
         [](addressbook::AddressBook &b) { b.selectEntryText(QString::fromStdString(on("佐藤"))); }, flushed},
        {"the group switched", [](addressbook::AddressBook &b) { b.SelectGroup(1); }, flushed},
        {"a new entry", [](addressbook::AddressBook &b) { b.clearEntry(); }, flushed},
        {"the same entry saved (保存)", [](addressbook::AddressBook &b) { b.SaveEntry(); }, saved},
        // Then the group names are saved, flushed as every save is.
        {"the window closed", [](addressbook::AddressBook &b) { b.shutDown(); }, flushed},
    };
    for (const Case &c : cases) {
        platform::testing::ScriptedPrompter prompter;
        // Only the 保存 case asks before writing over the entry.
        if (c.expected == saved)
            prompter.answer(platform::Prompter::Answer::Yes); // 保存: the entry is written over
        platform::testing::RecordingDesktop desktop;
        addressbook::AddressBook book(prompter, desktop);
        book.setDataRoot(root);
        ASSERT_TRUE(book.startUp());
        ASSERT_TRUE(book.selectEntryText(QString::fromStdString(yamada)));
        EXPECT_EQ(watch([&] { typeInto(book, 5); }), times(typed, 5)) << c.why;
        // The typed text is on disk before any flush, since each keystroke's write already renamed
        // the file into place.
        EXPECT_EQ(store::ReadRecordFile(entryPath(0, yamada))[store::Address2], book.field(store::Address2)) << c.why;
        Calls got = watch([&] { c.leave(book); });
        // Closing also saves the group names; only the first two calls and that save's data flush
        // are checked, and the rest of the log is cut off.
        if (std::string(c.why) == "the window closed") {
            ASSERT_GT(got.size(), 2u);
            EXPECT_EQ(got[2], "fdatasync file") << c.why;
            got.resize(2);
        }
        EXPECT_EQ(got, c.expected) << c.why;
        // Left once, flushed once: nothing more to flush afterwards.
        EXPECT_EQ(watch([&] { book.clearEntry(); }), Calls()) << c.why;
    }
}
