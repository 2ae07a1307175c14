// Killed mid-run: kolvo's import (the real program), a bulk copy, a bulk delete and a bulk
// honorific change are each killed with SIGKILL at random moments, 100 times in all. After each
// kill every file of the folders the run touches holds its old content or its new content byte
// for byte, no entry is gone that the run was not deleting (an entry of the other mark only
// once its copy is there), and neither the store's listing nor kolvo's lists a temporary file.
// The moments come from a seeded generator; the seed is printed (MARBELLO_CRASH_SEED repeats a
// run). The folders live in memory (/dev/shm) where there is one: what a kill leaves does not
// depend on the flushes, which there cost nothing.
#include "bench/datagen.h"
#include "listops/groupops.h"
#include "listops/honorifics.h"
#include "picture/picturename.h"
#include "platform/testing/scriptedprompter.h"
#include "store/datafolder.h"
#include "store/record.h"
#include "store/recordnames.h"
#include "store/textfile.h"
#include "tests/support/childprocess.h"
#include "tool/csvlayout.h"
#include "tool/groupentries.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

using Snapshot = QMap<QString, QByteArray>; // every name of a folder, hidden ones too, with its bytes

enum Op { Import, Copy, Delete, Honorifics, OpCount };
const char *const kOpNames[] = {"kolvo import", "bulk copy", "bulk delete", "bulk honorific change"};

constexpr int kKills = 100;
constexpr int kEntries = 150; // in group 0
constexpr int kRows = 250;    // of the CSV, the first 60 replacing entries of group 2
constexpr int kSource = 0, kTarget = 1, kImportGroup = 2;

Snapshot snapshot(const QString &folder)
{
    Snapshot out;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f(folder + QLatin1Char('/') + name);
        out.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return out;
}

QString entryName(QChar mark, const QString &name1)
{
    return QString(mark) + store::kNameGap + name1;
}

void writeRecord(const QString &path, store::AddressRecord r)
{
    ASSERT_TRUE(store::WriteRecordFile(path, r).ok()) << path.toStdString();
}

class CrashConsistency : public ::testing::Test
{
protected:
    // The data folder every kill starts from: kEntries entries in group 0, some with pictures; group
    // 1 with same-name entries of either mark and others; group 2 with entries the CSV replaces.
    void makeTemplate(const QString &root)
    {
        QDir().mkpath(root);
        benchdata::generateDataFolder(root, 1, kEntries);
        ASSERT_TRUE(store::EnsureDataLayout(root, store::Layout::Tool));
        // Half of the entries marked, for the delete of the marked ones.
        for (const QString &entry : store::ListGroupFolder(store::GroupFolderPath(root, kSource)))
            if (entry.size() % 2 == 0)
                store::SetCheckMark(store::GroupFolderPath(root, kSource), entry, store::kChecked);
        const QStringList source = store::ListGroupFolder(store::GroupFolderPath(root, kSource));
        QDir().mkpath(picture::PictureFolderPath(root));
        for (int i = 0; i < source.size(); ++i) {
            const QString &entry = source[i];
            store::AddressRecord old =
                store::ReadRecordFile(store::GroupFolderPath(root, kSource) + QLatin1Char('/') + entry);
            old[store::Address1] = QStringLiteral("旧住所%1").arg(i);
            const QChar other = entry[0] == store::kChecked ? store::kUnchecked : store::kChecked;
            if (i % 3 == 0) // the same name and mark in the target: replaced by the copy
                writeRecord(store::GroupFolderPath(root, kTarget) + QLatin1Char('/') + entry, old);
            else if (i % 7 == 1) // the other mark in the target: removed once the copy is there
                writeRecord(store::GroupFolderPath(root, kTarget) + QLatin1Char('/') + store::withMark(entry, other),
                            old);
            if (i % 4 == 0) {
                QFile picture(picture::PictureFileName(root, kSource, entry));
                ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
                picture.write(QByteArray("BM") + QByteArray(600 + i, char('a' + i % 26)));
            }
        }
        for (int i = 0; i < 5; ++i) {
            store::AddressRecord other = benchdata::makeRecord(5, i);
            other[store::Name1] = QStringLiteral("他%1").arg(i, 3, 10, QLatin1Char('0'));
            writeRecord(store::GroupFolderPath(root, kTarget) + QLatin1Char('/') +
                            entryName(store::kChecked, other[store::Name1]),
                        other);
        }
        // Group 2 and the CSV: rows 0..39 replace entries of the same name, the rest are new.
        QString csv = tool::csvHeaderLine() + QLatin1String("\r\n");
        for (int i = 0; i < kRows; ++i) {
            store::AddressRecord r = benchdata::makeRecord(9, i);
            r[store::Name1] = QStringLiteral("佐藤%1").arg(i, 3, 10, QLatin1Char('0'));
            csv += tool::csvRecordLine(r) + QLatin1String("\r\n");
            if (i < 60) {
                r[store::Address1] = QStringLiteral("旧住所");
                writeRecord(store::GroupFolderPath(root, kImportGroup) + QLatin1Char('/') +
                                entryName(store::kChecked, r[store::Name1]),
                            r);
            }
        }
        ASSERT_TRUE(store::writeTextFile(dir.path(QStringLiteral("rows.csv")), csv).ok());
    }

    QStringList folders(Op op, const QString &root) const
    {
        const QString pictures = picture::PictureFolderPath(root);
        switch (op) {
        case Import:
            return {store::GroupFolderPath(root, kImportGroup)};
        case Copy:
            return {store::GroupFolderPath(root, kSource), store::GroupFolderPath(root, kTarget), pictures};
        case Delete:
            return {store::GroupFolderPath(root, kSource), pictures};
        default:
            return {store::GroupFolderPath(root, kSource)};
        }
    }

    // Starts the run on the data folder at root in a process of its own. A bulk run's process
    // tells through ready when it begins the run (kolvo's start-up is timed instead).
    pid_t start(Op op, const QString &root, const QString &csvName = QStringLiteral("rows.csv"))
    {
        if (op == Import) {
            const QByteArray kolvo = KOLVO_PATH;
            const QByteArray rootArg = QFile::encodeName(root);
            const QByteArray csv = QFile::encodeName(dir.path(csvName));
            const char *argv[] = {kolvo.constData(), "--data-root", rootArg.constData(), "import", "2",
                                  csv.constData(),   "--on-match",  "overwrite",         nullptr};
            const QByteArray home = "HOME=" + QFile::encodeName(dir.path(QStringLiteral("home")));
            const QByteArray config = "XDG_CONFIG_HOME=" + QFile::encodeName(dir.path(QStringLiteral("config")));
            const char *envp[] = {home.constData(), config.constData(), "LC_ALL=C.UTF-8", "LANG=C.UTF-8", nullptr};
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            pid_t pid = -1;
            EXPECT_EQ(::posix_spawn(&pid, kolvo.constData(), &actions, nullptr, const_cast<char **>(argv),
                                    const_cast<char **>(envp)),
                      0);
            posix_spawn_file_actions_destroy(&actions);
            return pid;
        }
        const QStringList fileG = store::ListGroupFolder(store::GroupFolderPath(root, kSource));
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const pid_t pid = testsupport::startChildProcess([op, root, fileG, ready] {
            ::close(ready[0]);
            platform::testing::ScriptedPrompter yes;
            yes.answer(platform::Prompter::Answer::Yes);
            const char go = 1;
            (void)!::write(ready[1], &go, 1);
            const QString caption = QStringLiteral("一括");
            if (op == Copy)
                listops::BulkCopy({root, kSource, kTarget, fileG, listops::BulkOption::All}, yes, caption);
            else if (op == Delete)
                listops::BulkDelete({root, kSource, fileG, listops::BulkOption::MarkedOnly}, yes, caption);
            else
                listops::ChangeHonorifics({root, kSource, fileG, listops::BulkOption::All, 1, QStringLiteral("御中")},
                                          yes, caption);
        });
        ::close(ready[1]);
        char go = 0;
        (void)!::read(ready[0], &go, 1);
        ::close(ready[0]);
        return pid;
    }

    void restore(const QString &root)
    {
        QDir(root).removeRecursively();
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), templateRoot, root}), 0);
    }
    // Puts the folder back as snapshot has it, with plain writes (only what a run changed).
    static void reset(const QString &folder, const Snapshot &to)
    {
        const Snapshot now = snapshot(folder);
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (!to.contains(it.key()))
                QFile::remove(folder + QLatin1Char('/') + it.key());
        for (auto it = to.cbegin(); it != to.cend(); ++it) {
            if (now.value(it.key()) == it.value() && now.contains(it.key()))
                continue;
            QFile f(folder + QLatin1Char('/') + it.key());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(it.value());
        }
    }

    // In memory where the system offers it: a kill tests what a process leaves, not what the
    // disk keeps, and the runs' flushes then cost nothing.
    struct Folder
    {
        QTemporaryDir tmp{QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                              ? QStringLiteral("/dev/shm/marbello-crash-XXXXXX")
                              : QDir::tempPath() + QStringLiteral("/marbello-crash-XXXXXX")};
        QString path(const QString &relative) const { return tmp.path() + QLatin1Char('/') + relative; }
    } dir;
    QString templateRoot;
};

int waitFor(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

} // namespace

TEST_F(CrashConsistency, KilledRunsLeaveOldOrNewFilesAndLoseNothing)
{
    QDir().mkpath(dir.path(QStringLiteral("home")));
    templateRoot = dir.path(QStringLiteral("template"));
    makeTemplate(templateRoot + QLatin1Char('/'));
    const QString work = dir.path(QStringLiteral("work"));
    const QString root = work + QLatin1Char('/');

    // What each run leaves when it is not stopped, and how long it takes.
    Snapshot before[OpCount][3], after[OpCount][3];
    qint64 took[OpCount];
    qint64 startUp = 0; // kolvo's own start, up to its first row
    for (int op = 0; op < OpCount; ++op) {
        restore(work);
        const QStringList places = folders(Op(op), root);
        for (int f = 0; f < places.size(); ++f)
            before[op][f] = snapshot(places[f]);
        const pid_t pid = start(Op(op), root);
        QElapsedTimer timer; // from the start of the run (a bulk run's own, kolvo's process)
        timer.start();
        const int status = waitFor(pid);
        took[op] = timer.nsecsElapsed() / 1000;
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << kOpNames[op];
        for (int f = 0; f < places.size(); ++f)
            after[op][f] = snapshot(places[f]);
        ASSERT_NE(before[op][places.size() - 1], after[op][places.size() - 1]) << kOpNames[op] << " changed nothing";
    }
    {
        ASSERT_TRUE(store::writeTextFile(dir.path(QStringLiteral("empty.csv")),
                                         QString(tool::csvHeaderLine() + QLatin1String("\r\n")))
                        .ok());
        QElapsedTimer timer;
        timer.start();
        waitFor(start(Import, root, QStringLiteral("empty.csv")));
        startUp = std::min(timer.nsecsElapsed() / 1000, took[Import] / 2);
    }

    const char *fixed = std::getenv("MARBELLO_CRASH_SEED");
    const unsigned seed = fixed ? unsigned(std::strtoul(fixed, nullptr, 10)) : std::random_device{}();
    std::cout << "crash consistency seed " << seed << " (MARBELLO_CRASH_SEED=" << seed << " repeats it)" << std::endl;
    RecordProperty("seed", int(seed));
    std::mt19937 random(seed);

    int midway[OpCount] = {}, untouched[OpCount] = {}, finished[OpCount] = {};
    for (int kill = 0; kill < kKills; ++kill) {
        const Op op = Op(kill % OpCount);
        const std::string what = std::string(kOpNames[op]) + ", kill " + std::to_string(kill + 1);
        const QStringList places = folders(op, root);
        for (int f = 0; f < places.size(); ++f)
            reset(places[f], before[op][f]);
        const qint64 from = op == Import ? startUp : 0;
        const qint64 at = std::uniform_int_distribution<qint64>(from, took[op])(random);
        const pid_t pid = start(op, root);
        std::this_thread::sleep_for(std::chrono::microseconds(at));
        ::kill(pid, SIGKILL);
        waitFor(pid);

        bool same = true, done = true;
        for (int f = 0; f < places.size(); ++f) {
            const Snapshot now = snapshot(places[f]);
            const Snapshot &old = before[op][f];
            const Snapshot &complete = after[op][f];
            QStringList listed;
            for (auto it = now.cbegin(); it != now.cend(); ++it) {
                const QString &name = it.key();
                if (name.startsWith(QLatin1Char('.'))) {
                    // A writer's own hidden file, left by the kill: never an entry.
                    EXPECT_TRUE(name.startsWith(QLatin1String(store::kTemporaryPrefix)))
                        << what << ": " << name.toStdString();
                    continue;
                }
                listed.append(name);
                EXPECT_TRUE(old.contains(name) || complete.contains(name))
                    << what << ": unexpected " << name.toStdString();
                EXPECT_TRUE((old.contains(name) && old[name] == it.value()) ||
                            (complete.contains(name) && complete[name] == it.value()))
                    << what << ": torn or foreign content in " << name.toStdString();
            }
            for (auto it = old.cbegin(); it != old.cend(); ++it) {
                if (now.contains(it.key()))
                    continue;
                EXPECT_FALSE(complete.contains(it.key())) << what << ": lost " << it.key().toStdString();
                const QString twin =
                    store::withMark(it.key(), it.key()[0] == store::kChecked ? store::kUnchecked : store::kChecked);
                if (op == Copy && f == 1) {
                    EXPECT_TRUE(now.contains(twin) && now[twin] == complete.value(twin))
                        << what << ": " << it.key().toStdString() << " went before its copy was there";
                }
            }
            // The store's listing and kolvo's show the entries, and nothing else.
            std::sort(listed.begin(), listed.end(), store::listOrderLess);
            EXPECT_EQ(store::ListGroupFolder(places[f]), listed) << what;
            tool::GroupEntries entries;
            entries.load(places[f]);
            EXPECT_EQ(entries.names(), listed) << what;
            QStringList visible = now.keys();
            visible.removeIf([](const QString &n) { return n.startsWith(QLatin1Char('.')); });
            Snapshot nowVisible;
            for (const QString &n : visible)
                nowVisible.insert(n, now[n]);
            same = same && nowVisible == Snapshot(old);
            done = done && nowVisible == complete;
        }
        (same ? untouched : done ? finished : midway)[op] += 1;
        if (HasFailure())
            break;
    }
    int allMidway = 0;
    for (int op = 0; op < OpCount; ++op) {
        std::cout << kOpNames[op] << ": " << (midway[op] + untouched[op] + finished[op]) << " kills, " << midway[op]
                  << " midway, " << untouched[op] << " before the first file, " << finished[op]
                  << " after the last (run takes " << took[op] / 1000 << " ms)" << std::endl;
        allMidway += midway[op];
    }
    EXPECT_GT(allMidway, 0) << "no kill landed inside a run";
}
