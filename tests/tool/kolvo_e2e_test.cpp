// The real kolvo program on its command line: export a generated group, import it into an
// empty group, and compare every byte with what the library (the window's operations) gives.
#include "bench/datagen.h"
#include "store/cp932.h"
#include "tests/tool/toolfixture.h"
#include "tool/csvlayout.h"
#include "tool/exporter.h"
#include "tool/groupentries.h"
#include "tool/importer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <csignal>

#include <sys/stat.h>

using namespace tooltest;
using namespace tool;

namespace {

// code stays -1 when the process did not exit normally, so a crash never passes as exit code 0.
struct Result
{
    int code = -1;
    QString out;
    QString err;
};

// Runs the built kolvo with HOME and XDG_CONFIG_HOME inside the temp dir, writes input to its
// standard input, then closes it so the program sees end of file. It waits up to 60 s and reads
// both outputs as UTF-8.
Result kolvo(const testsupport::TempDir &dir, const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path(QStringLiteral("config")));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the command line needs no display at all
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KOLVO_PATH), args);
    EXPECT_TRUE(p.waitForStarted());
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    return Result{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                  QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(KolvoCommandLine, ExportThenImportIntoAnEmptyGroupMatchesTheLibrary)
{
    testsupport::TempDir dir;
    QDir().mkpath(dir.path(QStringLiteral("home")));
    const QString root = dir.path(QStringLiteral("data/"));
    QDir().mkpath(root);
    // The generated data gives group 0 the forty entries the import counts below expect.
    benchdata::generateDataFolder(root, 1, 40);

    const QString csv = dir.path(QStringLiteral("出力 a.csv"));
    const Result exported =
        kolvo(dir, {QStringLiteral("--data-root"), root, QStringLiteral("export"), QStringLiteral("0"), csv});
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
    // The path and then the completion notice go to standard output, each ending in LF.
    EXPECT_EQ(exported.out, csv + QStringLiteral("\nエクスポート完了\n"));
    const QString library = dir.path(QStringLiteral("library.csv"));
    ASSERT_TRUE(exportGroupToCsv(store::GroupFolderPath(root, 0), ExportMode::All, library, noProgress()).ok());
    // kolvo's export and the library's export of the same group must be byte-identical.
    EXPECT_EQ(readAll(csv), readAll(library));

    // kolvo imports its CSV into group 5, and runFileImport imports the library CSV into group 6
    // with a scripted Yes. folderBytes of the two groups must then match file for file.
    const Result imported =
        kolvo(dir, {QStringLiteral("--data-root"), root, QStringLiteral("import"), QStringLiteral("5"), csv});
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, QStringLiteral("40件成功　0件失敗しました\n"));
    platform::testing::ScriptedPrompter prompter;
    prompter.answer(Answer::Yes);
    GroupEntries entries;
    ASSERT_TRUE(runFileImport(store::GroupFolderPath(root, 6), entries, library, prompter, noProgress()).ok());
    const auto cliFiles = folderBytes(store::GroupFolderPath(root, 5));
    EXPECT_EQ(cliFiles.size(), 40);
    EXPECT_EQ(cliFiles, folderBytes(store::GroupFolderPath(root, 6)));

    // Once more through standard input: the same rows as clipboard text.
    QByteArray pasted = readAll(csv);
    // Every comma becomes a TAB, so the exported CSV reads as clipboard text on standard input;
    // only the file names are compared with group 5, not their bytes.
    pasted.replace(',', '\t');
    const Result paste =
        kolvo(dir, {QStringLiteral("--data-root"), root, QStringLiteral("paste"), QStringLiteral("7")}, pasted);
    ASSERT_EQ(paste.code, 0) << paste.err.toStdString();
    EXPECT_EQ(paste.out, QStringLiteral("40件成功　0件失敗しました\n"));
    EXPECT_EQ(folderBytes(store::GroupFolderPath(root, 7)).keys(), cliFiles.keys());

    // A missing input file makes kolvo exit with 1 and write the unreadable-file message to
    // standard error.
    const Result bad = kolvo(dir, {QStringLiteral("--data-root"), root, QStringLiteral("import"), QStringLiteral("5"),
                                   dir.path(QStringLiteral("missing.csv"))});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.startsWith(QStringLiteral("ファイルを読み込めません"))) << bad.err.toStdString();
}

namespace {

// n CSV rows all named 山田, each with its own memo, so every stored file can be told apart.
QByteArray namesakeRows(const QString &tag, int n)
{
    // Every row puts 山田 in Name1 and the tag plus the row index in the memo cell; tag a with n 300
    // gives memos a0 to a299. The text, header first, is CRLF-separated and encoded to CP932.
    QString text = csvHeaderLine() + QLatin1String("\r\n");
    for (int i = 0; i < n; ++i)
        text += QStringLiteral("1,,,,山田,,,,,,,,,,,,,,,,,") + tag + QString::number(i) + QLatin1String("\r\n");
    return store::encodeCp932(text).bytes;
}

QStringList memosOf(const QString &folder)
{
    // The memos are sorted, so comparisons depend neither on listing order nor on which numbered
    // name each row got.
    QStringList memos;
    for (const QString &name : store::ListGroupFolder(folder))
        memos.append(store::ReadRecordFile(folder + QLatin1Char('/') + name)[store::Memo1]);
    memos.sort();
    return memos;
}

QStringList expectedMemos(const QStringList &tags, int n)
{
    QStringList memos;
    for (const QString &tag : tags)
        for (int i = 0; i < n; ++i)
            memos.append(tag + QString::number(i));
    memos.sort();
    return memos;
}

// Starts kolvo without waiting, and the caller owns the QProcess and must delete it. Unlike
// kolvo(), it keeps DISPLAY and QT_QPA_PLATFORM and writes nothing to standard input.
QProcess *startKolvo(const testsupport::TempDir &dir, const QStringList &args)
{
    auto *p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path(QStringLiteral("config")));
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(KOLVO_PATH), args);
    EXPECT_TRUE(p->waitForStarted());
    return p;
}

constexpr int kConcurrentRows = 300;

// kolvo importing kConcurrentRows namesake rows tagged `tag` into group 3, started.
QProcess *startImport(const testsupport::TempDir &dir, const QString &root, const QString &tag)
{
    // Each tag gets its own tag.csv, so imports started together read different inputs.
    const QString csv = tag + QStringLiteral(".csv");
    dir.writeBytes(csv, namesakeRows(tag, kConcurrentRows));
    return startKolvo(
        dir, {QStringLiteral("--data-root"), root, QStringLiteral("import"), QStringLiteral("3"), dir.path(csv)});
}

// Waits up to 120 s, expects exit 0 and output ending with all 300 rows counted as successes, then
// deletes the process startKolvo created.
void expectEveryRowStored(QProcess *p)
{
    EXPECT_TRUE(p->waitForFinished(120000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(p->readAllStandardOutput()).endsWith(QStringLiteral("300件成功　0件失敗しました\n")));
    delete p;
}

} // namespace

TEST(KolvoCommandLine, TwoImportsIntoOneGroupAtOnceLoseNoRow)
{
    // Both imports run into group 3 at once, with rows of one name. All 600 files must exist and
    // the sorted memos must be exactly a0…a299 and b0…b299, so no row's file was lost to the other
    // import.
    testsupport::TempDir dir;
    QDir().mkpath(dir.path(QStringLiteral("home")));
    const QString root = makeDataRoot(dir);
    QProcess *a = startImport(dir, root, QStringLiteral("a"));
    QProcess *b = startImport(dir, root, QStringLiteral("b"));
    expectEveryRowStored(a);
    expectEveryRowStored(b);
    const QString folder = store::GroupFolderPath(root, 3);
    EXPECT_EQ(store::ListGroupFolder(folder).size(), 2 * kConcurrentRows);
    EXPECT_EQ(memosOf(folder), expectedMemos({QStringLiteral("a"), QStringLiteral("b")}, kConcurrentRows));
}

TEST(KolvoCommandLine, AnImportAndTheStoreWritingNewEntriesAtOnceLoseNothing)
{
    testsupport::TempDir dir;
    QDir().mkpath(dir.path(QStringLiteral("home")));
    const QString root = makeDataRoot(dir);
    const QString folder = store::GroupFolderPath(root, 3);
    QProcess *a = startImport(dir, root, QStringLiteral("a"));
    // Meanwhile this process saves new entries of the same name as the address book does, each
    // from a listing that may be out of date by the time it writes.
    for (int i = 0; i < kConcurrentRows; ++i) {
        // Each write must still report ok(), and the 300 t memos must all end up beside the
        // import's a memos.
        const QString name = store::NewRecordFileName(QStringLiteral("山田"), store::ListGroupFolder(folder));
        QString written;
        ASSERT_TRUE(store::WriteNewRecordFile(folder + QLatin1Char('/') + name, QStringLiteral("山田"),
                                              record(QStringLiteral("山田"), QStringLiteral("t") + QString::number(i)),
                                              store::Lossy::Refuse, &written)
                        .ok());
    }
    expectEveryRowStored(a);
    EXPECT_EQ(store::ListGroupFolder(folder).size(), 2 * kConcurrentRows);
    EXPECT_EQ(memosOf(folder), expectedMemos({QStringLiteral("a"), QStringLiteral("t")}, kConcurrentRows));
}

TEST(KolvoCommandLine, OutputsThatAreNotPlainFiles)
{
    testsupport::TempDir dir;
    QDir().mkpath(dir.path(QStringLiteral("home")));
    const QString root = makeDataRoot(dir);
    putRecord(root, 0, QStringLiteral("■  山田"), record(QStringLiteral("山田")));
    // "-": the CSV on standard output, the notice on standard error.
    const Result toStdout = kolvo(
        dir, {QStringLiteral("--data-root"), root, QStringLiteral("export"), QStringLiteral("0"), QStringLiteral("-")});
    EXPECT_EQ(toStdout.code, 0) << toStdout.err.toStdString();
    EXPECT_TRUE(toStdout.out.isEmpty() == false);
    // The notice must end standard error; the first form allows other text before it.
    EXPECT_TRUE(toStdout.err.endsWith(QStringLiteral("\n（標準出力）\nエクスポート完了\n")) ||
                toStdout.err == QStringLiteral("（標準出力）\nエクスポート完了\n"))
        << toStdout.err.toStdString();
    // A FIFO is written through and stays a FIFO.
    const QByteArray fifo = QFile::encodeName(dir.path(QStringLiteral("pipe")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    QProcess *writer = startKolvo(dir, {QStringLiteral("--data-root"), root, QStringLiteral("export"),
                                        QStringLiteral("0"), dir.path(QStringLiteral("pipe"))});
    QFile pipe(dir.path(QStringLiteral("pipe")));
    // Opening the FIFO for reading waits until kolvo opens it for writing, and readAll returns
    // once kolvo closes it, so through holds the whole export.
    ASSERT_TRUE(pipe.open(QIODevice::ReadOnly));
    const QByteArray through = pipe.readAll();
    EXPECT_TRUE(writer->waitForFinished(60000));
    EXPECT_EQ(writer->exitCode(), 0);
    delete writer;
    EXPECT_TRUE(through.startsWith(testsupport::cp932(csvHeaderLine())));
    struct stat st = {};
    // lstat looks at the path itself, so the check sees what now stands at pipe after the export.
    ASSERT_EQ(::lstat(fifo.constData(), &st), 0);
    ASSERT_TRUE(S_ISFIFO(st.st_mode)); // never try a device before a FIFO has come through whole
    // A device stays a device.
    const Result toNull = kolvo(dir, {QStringLiteral("--data-root"), root, QStringLiteral("export"),
                                      QStringLiteral("0"), QStringLiteral("/dev/null")});
    // /dev/null takes the export with exit 0 and is still a character device afterwards.
    EXPECT_EQ(toNull.code, 0);
    ASSERT_EQ(::lstat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(KolvoCommandLine, SigtermDuringAnImportStopsAtARowAndReportsTheCount)
{
    // A 20000-row import is signalled from outside once at least 200 entries exist. kolvo must
    // then exit normally with code 1 and report how many rows it stored.
    testsupport::TempDir dir;
    QDir().mkpath(dir.path(QStringLiteral("home")));
    const QString root = dir.path(QStringLiteral("data/"));
    QDir().mkpath(root);
    store::EnsureDataLayout(root);
    QStringList lines;
    for (int i = 0; i < 20000; ++i)
        lines << QStringLiteral("100-0001,東京都,,,山田%1,,,,,,,,,,,,,,,,,メモ").arg(i);
    dir.writeLines(QStringLiteral("in.csv"), lines);
    const QString folder = store::GroupFolderPath(root, 3);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path(QStringLiteral("config")));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KOLVO_PATH), {QStringLiteral("--data-root"), root, QStringLiteral("import"),
                                         QStringLiteral("3"), dir.path(QStringLiteral("in.csv"))});
    ASSERT_TRUE(p.waitForStarted());
    // The signal comes once the import is well under way.
    for (int i = 0; i < 3000 && QDir(folder).entryList(QDir::Files).size() < 200; ++i)
        QThread::msleep(5);
    ASSERT_GE(QDir(folder).entryList(QDir::Files).size(), 200);
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Standard error must be exactly the interruption line and the count line, and the captured
    // count must match the number of files on disk.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^取り込みを中断しました\n(\\d+)件成功　0件失敗しました\n$")).match(err);
    ASSERT_TRUE(m.hasMatch()) << err.toStdString();
    const int reported = m.captured(1).toInt();
    const QStringList files = store::ListGroupFolder(folder);
    EXPECT_EQ(files.size(), reported);
    EXPECT_LT(reported, 20000);
    // The count must be at least the 200 files already seen, and fewer than all 20000 rows.
    EXPECT_GE(reported, 200);
    // Each entry written is whole, and they are the first rows of the file.
    QSet<QString> names;
    // Every file must hold the [TextEnd] line, so none was cut off. The names 山田0 up to one less
    // than the count must all be there, so the stored rows are the file's first ones.
    for (const QString &name : files) {
        const QByteArray bytes = readAll(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(bytes.contains("[TextEnd]\r\n")) << name.toStdString();
        names.insert(store::ReadRecordFile(folder + QLatin1Char('/') + name)[store::Name1]);
    }
    for (int i = 0; i < reported; ++i)
        EXPECT_TRUE(names.contains(QStringLiteral("山田%1").arg(i))) << i;
}
