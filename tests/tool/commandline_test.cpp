// The command line in-process, and its files against the window's operations.
#include "platform/testing/recordingdesktop.h"
#include "store/cp932.h"
#include "tests/tool/toolfixture.h"
#include "tool/commandline.h"
#include "tool/csvlayout.h"
#include "tool/exporter.h"
#include "tool/groupentries.h"
#include "tool/importer.h"
#include "tool/toolmessages.h"

#include <QFileInfo>

using namespace tooltest;
using namespace tool;

namespace {

// Runs the command-line entry point runCommandLine in-process and checks its exit codes, standard
// output and error text against the window's own export and import functions on the same data. The
// fixture builds a temporary data root with three records in group 1. run() puts --data-root and
// that root in front of the arguments, while runPlain() passes them as given, for tests that
// supply another root or none. Standard input reaches runCommandLine through a callback returning
// fixed bytes. The tests expect exit code 0 for success, 1 for a failed operation and 2 for a
// usage error.
struct CliRun
{
    // Starts at -1, a value none of the expected exit codes use, and runPlain always overwrites it
    // with runCommandLine's result.
    int code = -1;
    QString out;
    QString err;
};

class CommandLineTest : public ::testing::Test
{
protected:
    // Each test gets a fresh data root and a places value pointing the tool's three folders into
    // the temporary directory; later tests look for the template under config/marbello and for a
    // stray home/Tiv_Data folder there.
    void SetUp() override
    {
        root = makeDataRoot(dir);
        // home is created empty so later tests can check that no Tiv_Data folder appears in it
        // after a command.
        QDir().mkpath(dir.path(QStringLiteral("home")));
        places = ToolPlaces{dir.path(QStringLiteral("home/")), dir.path(QStringLiteral("prog/marbello")),
                            dir.path(QStringLiteral("config"))};
        // The first 山田 entry carries a two-line memo with CR LF and a second memo; the □ entry for
        // 佐藤 is the one a --marked export must leave out; the third entry shares the person name
        // 山田 under a numbered file name.
        putRecord(root, 1, QStringLiteral("■  山田"),
                  record(QStringLiteral("山田"), QStringLiteral("一\r\n二"), QStringLiteral("追")));
        putRecord(root, 1, QStringLiteral("□  佐藤"), record(QStringLiteral("佐藤"), QStringLiteral("x")));
        putRecord(root, 1, QStringLiteral("■  山田   1"), record(QStringLiteral("山田"), QStringLiteral("別人")));
    }
    // Prepending the root first and then the option yields "--data-root <root> ..." ahead of the
    // test's own arguments.
    CliRun run(QStringList args, const QByteArray &input = {})
    {
        args.prepend(root);
        args.prepend(QStringLiteral("--data-root"));
        return runPlain(args, input);
    }
    // Both text streams write straight into the returned strings, and the lambda captures input by
    // value, so the callback holds its own copy of the bytes.
    CliRun runPlain(const QStringList &args, const QByteArray &input = {})
    {
        CliRun r;
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        r.code = runCommandLine(args, places, out, err, [input] { return input; });
        return r;
    }

    testsupport::TempDir dir;
    QString root;
    ToolPlaces places;
};

} // namespace

// An empty list and a Qt platform option do not count as a command line; every other form listed
// does, an unknown word included, which the next test shows is then reported as a usage error with
// exit code 2.
TEST(CommandLineArguments, WhichArgumentsMeanTheCommandLine)
{
    EXPECT_FALSE(isCommandLine({}));
    EXPECT_FALSE(isCommandLine({QStringLiteral("-platform"), QStringLiteral("xcb")}));
    EXPECT_TRUE(isCommandLine({QStringLiteral("export")}));
    EXPECT_TRUE(isCommandLine({QStringLiteral("--data-root"), QStringLiteral("/x")}));
    EXPECT_TRUE(isCommandLine({QStringLiteral("-h")}));
    EXPECT_TRUE(isCommandLine({QStringLiteral("-v")}));
    EXPECT_TRUE(isCommandLine({QStringLiteral("bogus")}));
}

TEST_F(CommandLineTest, HelpAndWrongArguments)
{
    // --help is run without --data-root and still exits 0.
    const CliRun help = runPlain({QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    // Each word is checked on its own, so a failure names the missing command or option.
    for (const char *word : {"export", "import", "paste", "template", "--data-root", "--on-match", "--marked"})
        EXPECT_TRUE(help.out.contains(QLatin1String(word))) << word;
    EXPECT_TRUE(help.out.contains(QStringLiteral("使い方")));

    // One mistake per list: group number 60, a missing output file, an unknown --on-match value,
    // an unknown command and an unknown option after paste.
    const QStringList wrong[] = {{QStringLiteral("export"), QStringLiteral("60"), QStringLiteral("x.csv")},
                                 {QStringLiteral("export"), QStringLiteral("1")},
                                 {QStringLiteral("import"), QStringLiteral("1"), QStringLiteral("x"),
                                  QStringLiteral("--on-match"), QStringLiteral("maybe")},
                                 {QStringLiteral("frobnicate")},
                                 {QStringLiteral("paste"), QStringLiteral("1"), QStringLiteral("--bogus")}};
    // A usage error must exit with 2, write to the error stream and leave standard output empty.
    for (const QStringList &args : wrong) {
        const CliRun r = run(args);
        EXPECT_EQ(r.code, 2) << args.join(QLatin1Char(' '));
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST_F(CommandLineTest, ExportMatchesTheWindowsExport)
{
    const QString cli = dir.path(QStringLiteral("cli.csv"));
    // On success the command prints the output path and the completion line on standard output,
    // LF-terminated.
    const CliRun r = run({QStringLiteral("export"), QStringLiteral("1"), cli, QStringLiteral("--marked")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, cli + QStringLiteral("\nエクスポート完了\n"));

    // The same marked-only export through runExport, with the file dialog answered by the script,
    // gives the reference bytes the command line's file must equal.
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    const QString window = dir.path(QStringLiteral("window.csv"));
    prompter.answerFile(window);
    // The group name "g" only shapes the suggested file name, which the scripted file answer
    // replaces.
    ASSERT_TRUE(runExport(store::GroupFolderPath(root, 1), ExportMode::MarkedOnly, QStringLiteral("g"), prompter,
                          desktop, noProgress())
                    .ok());
    EXPECT_EQ(readAll(cli), readAll(window));
    // 佐藤 is the unmarked entry, so its CP932 bytes must be absent from the marked-only output.
    EXPECT_FALSE(readAll(cli).contains(cp932(QStringLiteral("佐藤"))));

    // Errors: an empty group, and a file that cannot be written.
    const CliRun empty = run({QStringLiteral("export"), QStringLiteral("9"), dir.path(QStringLiteral("e.csv"))});
    // Group 9 holds no records in this fixture, so the export stops with exit 1; messages on the
    // command line use LF line ends where the window's texts use CR LF.
    EXPECT_EQ(empty.code, 1);
    EXPECT_EQ(empty.err, QStringLiteral("このグループにはデータの登録がありません\nバックアップを中止します\n"));
    // The folder none/ does not exist, so the write fails and the parenthesised reason names the
    // missing save folder.
    const CliRun fail = run({QStringLiteral("export"), QStringLiteral("1"), dir.path(QStringLiteral("none/x.csv"))});
    EXPECT_EQ(fail.code, 1);
    EXPECT_EQ(fail.err, QStringLiteral("ファイルに書き込めません\n") + dir.path(QStringLiteral("none/x.csv")) +
                            QStringLiteral("\n（保存先のフォルダがありません）\n"));
    // Nothing reaches standard output on failure, so a script sees only the error text.
    EXPECT_TRUE(fail.out.isEmpty());
}

TEST_F(CommandLineTest, ImportAnswersLikeTheWindowForBothChoices)
{
    // Two rows name 山田, which exists as an entry and as the start of 山田太郎; 鈴木 is new; the trailing
    // empty string becomes its own row, which fails.
    const QStringList lines = {csvHeaderLine(), QStringLiteral("1,,,,山田,,,,,,,,,,,,,,,,,新"),
                               QStringLiteral("2,,,,山田,,,,,,,,,,,,,,,,,また新"),
                               QStringLiteral("3,,,,鈴木,,,,,,,,,,,,,,,,,"), QString()};
    dir.writeLines(QStringLiteral("in.csv"), lines);
    const QString in = dir.path(QStringLiteral("in.csv"));
    // option is the --on-match value; windowAnswers are the scripted replies that make the
    // window's import reach the same result, the first Yes answering the start question.
    struct Choice
    {
        QString option;
        std::vector<Answer> windowAnswers;
    } choices[] = {
        // number: No to every question.
        {QStringLiteral("number"), {Answer::Yes, Answer::No, Answer::No, Answer::No, Answer::No, Answer::No}},
        // overwrite: Yes to the first question of each row.
        {QStringLiteral("overwrite"), {Answer::Yes, Answer::Yes, Answer::Yes}},
    };
    // Groups 20 and 21 are rebuilt identically for every choice, because the previous iteration's
    // import left its files behind.
    for (const Choice &c : choices) {
        // The same starting group twice: one for the command line, one for the window's operation.
        for (int g : {20, 21}) {
            QDir(store::GroupFolderPath(root, g)).removeRecursively();
            QDir().mkpath(store::GroupFolderPath(root, g));
            for (const QString &name : {QStringLiteral("■  山田"), QStringLiteral("□  山田太郎")})
                putRecord(root, g, name, record(QStringLiteral("旧")));
        }
        const CliRun r =
            run({QStringLiteral("import"), QStringLiteral("20"), in, QStringLiteral("--on-match"), c.option});
        EXPECT_EQ(r.code, 1) << r.err; // the empty last line is a failed row
        EXPECT_TRUE(r.out.endsWith(QStringLiteral("3件成功　1件失敗しました\n"))) << r.out;

        platform::testing::ScriptedPrompter prompter;
        for (Answer a : c.windowAnswers)
            prompter.answer(a);
        GroupEntries entries;
        // runFileImport with the scripted answers is the window's path; exhausted() confirms every
        // scripted answer was used.
        ASSERT_TRUE(runFileImport(store::GroupFolderPath(root, 21), entries, in, prompter, noProgress()).ok());
        EXPECT_TRUE(prompter.exhausted()) << c.option;
        const auto cliFiles = folderBytes(store::GroupFolderPath(root, 20));
        // A byte-for-byte comparison of both group folders shows that the option and the window's
        // answers store the same files.
        EXPECT_EQ(cliFiles, folderBytes(store::GroupFolderPath(root, 21))) << c.option;
        // number keeps both old entries and adds both 山田 rows and 鈴木 under new names, 2 + 3 = 5;
        // overwrite replaces ■ 山田 and adds 鈴木, leaving 山田, 山田太郎 and 鈴木, so 3.
        EXPECT_EQ(cliFiles.size(), c.option == QLatin1String("number") ? 5 : 3) << c.option;
    }
}

TEST_F(CommandLineTest, PasteReadsCodePage932FromStandardInput)
{
    // Tab-separated text in code page 932: a caption row, then one data row whose fifth cell is
    // the name and whose 22nd cell, the memo column of the CSV layout, holds メモ.
    const QByteArray input =
        store::encodeCp932(
            QStringLiteral("郵便番号\t\t\t\t氏名１\r\n1\t\t\t\t中村\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tメモ\r\n"))
            .bytes;
    const CliRun r = run({QStringLiteral("paste"), QStringLiteral("3")}, input);
    EXPECT_EQ(r.code, 0) << r.err;
    // Only the data row counts, so the caption row is not reported as a success or a failure.
    EXPECT_EQ(r.out, QStringLiteral("1件成功　0件失敗しました\n"));
    // The pasted row is stored as a marked entry file named after 中村, with the memo cell in Memo1.
    EXPECT_EQ(store::ReadRecordFile(store::EntryPath(root, 3, QStringLiteral("■  中村")))[store::Memo1],
              QStringLiteral("メモ"));

    // Bytes without any line end count as no data: exit 1 and the two-line no-data text.
    const CliRun nothing = run({QStringLiteral("paste"), QStringLiteral("3")}, QByteArray("no line end"));
    EXPECT_EQ(nothing.code, 1);
    EXPECT_EQ(nothing.err, QStringLiteral("データがありません\n※説明書をよくお読みの上クリックして下さい\n"));
}

TEST_F(CommandLineTest, TemplateToTheExchangeFolderOrAGivenFile)
{
    // With no path, the template is written to a fixed file name in config/marbello and that path
    // is the only output line.
    const CliRun r = run({QStringLiteral("template")});
    EXPECT_EQ(r.code, 0) << r.err;
    const QString path = dir.path(QStringLiteral("config/marbello/インポート用雛型.csv"));
    EXPECT_EQ(r.out, path + QLatin1Char('\n'));
    // The template is the CP932 header line followed by one CR LF.
    EXPECT_EQ(readAll(path), cp932(csvHeaderLine()) + "\r\n");
    const CliRun given = run({QStringLiteral("template"), dir.path(QStringLiteral("t.csv"))});
    EXPECT_EQ(given.code, 0);
    EXPECT_EQ(readAll(dir.path(QStringLiteral("t.csv"))), readAll(path));
    // The missing folder makes the write fail with exit 1; the text begins with the same first
    // line that store::writeErrorText produces.
    const CliRun fail = run({QStringLiteral("template"), dir.path(QStringLiteral("none/t.csv"))});
    EXPECT_EQ(fail.code, 1);
    EXPECT_TRUE(fail.err.startsWith(QStringLiteral("ファイルに書き込めませんでした"))) << fail.err;
}

TEST_F(CommandLineTest, UsageErrorsVersionAndExitCodes)
{
    // Options that belong to another command, an --encoding value the command does not take, an
    // unknown short option and --on-match without its value are all usage errors.
    const QStringList usage[] = {
        {QStringLiteral("import"), QStringLiteral("1"), QStringLiteral("x.csv"), QStringLiteral("--marked")},
        {QStringLiteral("export"), QStringLiteral("1"), QStringLiteral("x.csv"), QStringLiteral("--on-match"),
         QStringLiteral("number")},
        {QStringLiteral("import"), QStringLiteral("1"), QStringLiteral("x.csv"), QStringLiteral("--encoding"),
         QStringLiteral("utf-8")},
        {QStringLiteral("export"), QStringLiteral("1"), QStringLiteral("x.csv"), QStringLiteral("--encoding"),
         QStringLiteral("latin1")},
        {QStringLiteral("paste"), QStringLiteral("1"), QStringLiteral("--marked")},
        {QStringLiteral("export"), QStringLiteral("1"), QStringLiteral("x.csv"), QStringLiteral("-x")},
        {QStringLiteral("export"), QStringLiteral("1"), QStringLiteral("x.csv"), QStringLiteral("--on-match")},
    };
    // Every usage error points the user to the help command in its error text.
    for (const QStringList &args : usage) {
        const CliRun r = run(args);
        EXPECT_EQ(r.code, 2) << args.join(QLatin1Char(' '));
        EXPECT_TRUE(r.err.contains(QStringLiteral("kolvo --help"))) << r.err;
    }

    // Both version options run without a data root and print one version line.
    for (const char *v : {"-v", "--version"}) {
        const CliRun r = runPlain({QLatin1String(v)});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, QStringLiteral("kolvo Ver. 23.00\n"));
    }
    const CliRun help = runPlain({QStringLiteral("--help")});
    // The help must also document the UTF-8 export option and the exit codes.
    EXPECT_TRUE(help.out.contains(QStringLiteral("--encoding utf-8")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("終了コード")));

    // 0 only when every row is stored; a failed row gives 1 with the usual counts.
    dir.writeLines(QStringLiteral("ok.csv"), {csvHeaderLine(), QStringLiteral("1,,,,小林,,,,,,,,,,,,,,,,,")});
    // bad.csv has no header line, so its first line is a stored row; its short second row fails,
    // giving 1 success, 1 failure and exit 1.
    dir.writeLines(QStringLiteral("bad.csv"), {QStringLiteral("1,,,,木村,,,,,,,,,,,,,,,,,"), QStringLiteral("2,,,,,")});
    const CliRun ok = run({QStringLiteral("import"), QStringLiteral("11"), dir.path(QStringLiteral("ok.csv"))});
    EXPECT_EQ(ok.code, 0) << ok.err;
    const CliRun bad = run({QStringLiteral("import"), QStringLiteral("11"), dir.path(QStringLiteral("bad.csv"))});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.out, QStringLiteral("1件成功　1件失敗しました\n"));
}

TEST_F(CommandLineTest, AnUnusableDataRootIsAnError)
{
    const QString csv = dir.path(QStringLiteral("x.csv"));
    // An empty value after --data-root= is rejected with exit 1 before anything is exported.
    const CliRun empty = runPlain({QStringLiteral("--data-root="), QStringLiteral("export"), QStringLiteral("1"), csv});
    EXPECT_EQ(empty.code, 1);
    EXPECT_TRUE(empty.err.startsWith(QStringLiteral("データフォルダの場所として使えません"))) << empty.err;
    // A root that does not exist is named in the error, and neither the CSV nor a default data
    // folder under home is created.
    const CliRun none = runPlain({QStringLiteral("--data-root"), dir.path(QStringLiteral("nowhere")),
                                  QStringLiteral("export"), QStringLiteral("1"), csv});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.err.contains(dir.path(QStringLiteral("nowhere"))));
    EXPECT_FALSE(QFileInfo::exists(csv));
    EXPECT_FALSE(QFileInfo::exists(dir.path(QStringLiteral("home/Tiv_Data"))));

    // A relative root is taken from the working folder, links resolved.
    const QString previous = QDir::currentPath();
    // The working folder is switched to the root so "." resolves to it, and restored straight
    // after the run so later tests keep their own working folder.
    QDir::setCurrent(root);
    const CliRun here = runPlain(
        {QStringLiteral("--data-root"), QStringLiteral("."), QStringLiteral("export"), QStringLiteral("1"), csv});
    QDir::setCurrent(previous);
    EXPECT_EQ(here.code, 0) << here.err;
}

TEST_F(CommandLineTest, TemplateMakesNoDataFolderAndExportReportsPathAndReason)
{
    // template runs with no --data-root and must not create the default data folder under home.
    const CliRun t = runPlain({QStringLiteral("template")});
    EXPECT_EQ(t.code, 0) << t.err;
    EXPECT_FALSE(QFileInfo::exists(dir.path(QStringLiteral("home/Tiv_Data"))));

    // A target inside a group folder is refused: exit 1, the path followed by a parenthesised
    // reason, and no file left in the folder.
    const QString inside = store::GroupFolderPath(root, 1) + QStringLiteral("/x.csv");
    const CliRun refused = run({QStringLiteral("export"), QStringLiteral("1"), inside});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.startsWith(QStringLiteral("ファイルに書き込めません\n") + inside + QStringLiteral("\n（")))
        << refused.err;
    EXPECT_FALSE(QFileInfo::exists(inside));

    const QString utf8 = dir.path(QStringLiteral("u.csv"));
    const CliRun u = run(
        {QStringLiteral("export"), QStringLiteral("1"), utf8, QStringLiteral("--encoding"), QStringLiteral("utf-8")});
    EXPECT_EQ(u.code, 0) << u.err;
    // With --encoding utf-8 the file starts with the UTF-8 byte-order mark and then the header
    // line in UTF-8.
    EXPECT_TRUE(readAll(utf8).startsWith(QByteArray(QByteArray("\xEF\xBB\xBF") + csvHeaderLine().toUtf8())));
}
