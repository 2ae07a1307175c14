// The real kolvo program on its command line: export a generated group, import it into an
// empty group, and compare every byte with what the library (the window's operations) gives.
#include "bench/datagen.h"
#include "tests/tool/toolfixture.h"
#include "tool/exporter.h"
#include "tool/groupentries.h"
#include "tool/importer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <csignal>

using namespace tooltest;
using namespace tool;

namespace {

struct Result
{
    int code = -1;
    QString out;
    QString err;
};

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
    return Result{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
                  QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(KolvoCommandLine, ExportThenImportIntoAnEmptyGroupMatchesTheLibrary)
{
    testsupport::TempDir dir;
    QDir().mkpath(dir.path(QStringLiteral("home")));
    const QString root = dir.path(QStringLiteral("data/"));
    QDir().mkpath(root);
    benchdata::generateDataFolder(root, 1, 40);

    const QString csv = dir.path(QStringLiteral("出力 a.csv"));
    const Result exported = kolvo(dir, {QStringLiteral("--data-root"), root, QStringLiteral("export"), QStringLiteral("0"), csv});
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
    EXPECT_EQ(exported.out, csv + QStringLiteral("\nエクスポート完了\n"));
    const QString library = dir.path(QStringLiteral("library.csv"));
    ASSERT_TRUE(exportGroupToCsv(store::GroupFolderPath(root, 0), ExportMode::All, library, noProgress()).ok());
    EXPECT_EQ(readAll(csv), readAll(library));

    const Result imported = kolvo(dir, {QStringLiteral("--data-root"), root, QStringLiteral("import"), QStringLiteral("5"), csv});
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
    pasted.replace(',', '\t');
    const Result paste = kolvo(dir, {QStringLiteral("--data-root"), root, QStringLiteral("paste"), QStringLiteral("7")}, pasted);
    ASSERT_EQ(paste.code, 0) << paste.err.toStdString();
    EXPECT_EQ(paste.out, QStringLiteral("40件成功　0件失敗しました\n"));
    EXPECT_EQ(folderBytes(store::GroupFolderPath(root, 7)).keys(), cliFiles.keys());

    const Result bad = kolvo(dir, {QStringLiteral("--data-root"), root, QStringLiteral("import"), QStringLiteral("5"),
                                   dir.path(QStringLiteral("missing.csv"))});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.startsWith(QStringLiteral("ファイルを読み込めません"))) << bad.err.toStdString();
}

TEST(KolvoCommandLine, SigtermDuringAnImportStopsAtARowAndReportsTheCount)
{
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
    p.start(QStringLiteral(KOLVO_PATH), {QStringLiteral("--data-root"), root, QStringLiteral("import"), QStringLiteral("3"),
                                         dir.path(QStringLiteral("in.csv"))});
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
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^取り込みを中断しました\n(\\d+)件成功　0件失敗しました\n$")).match(err);
    ASSERT_TRUE(m.hasMatch()) << err.toStdString();
    const int reported = m.captured(1).toInt();
    const QStringList files = store::ListGroupFolder(folder);
    EXPECT_EQ(files.size(), reported);
    EXPECT_LT(reported, 20000);
    EXPECT_GE(reported, 200);
    // Each entry written is whole, and they are the first rows of the file.
    QSet<QString> names;
    for (const QString &name : files) {
        const QByteArray bytes = readAll(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(bytes.contains("[TextEnd]\r\n")) << name.toStdString();
        names.insert(store::ReadRecordFile(folder + QLatin1Char('/') + name)[store::Name1]);
    }
    for (int i = 0; i < reported; ++i)
        EXPECT_TRUE(names.contains(QStringLiteral("山田%1").arg(i))) << i;
}
