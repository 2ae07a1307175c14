/*
 * Turns kolvo's arguments into one of four commands and runs it without a window. parse collects
 * options and positionals into an Arguments value. runCommandLine then checks, in order, for a
 * parse error, an unknown command, a misplaced option, the argument count and the group number,
 * and returns 2 at the first mistake. After that it builds a ToolSession, picks the data root and
 * the group, and hands the work to the export or import routines, with a CommandLinePrompter
 * answering their questions. Messages reach the given out and err streams with CR LF turned into
 * LF. The template command returns before any data root is chosen or laid out.
 */
#include "tool/commandline.h"

#include "store/cp932.h"
#include "store/datafolder.h"
#include "store/recordnames.h"
#include "tool/exporter.h"
#include "tool/importer.h"
#include "tool/importtemplate.h"
#include "tool/textsource.h"
#include "tool/toolmessages.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace tool {
namespace {

// Window messages may break lines with CR LF, but the terminal gets LF only, so "a\r\nb" prints as
// "a\nb". The text is taken by value, so replace changes a copy.
QString terminalText(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// The only command words runCommandLine accepts; any other first positional gives exit status 2.
const QStringList kCommands = {QStringLiteral("export"), QStringLiteral("import"), QStringLiteral("paste"),
                               QStringLiteral("template")};

// The parsed command line. Each *Given flag tells an option that was given from its default, so
// misplacedOption and the data root choice can see it.
struct Arguments
{
    QString command;
    QStringList rest;
    QString dataRoot;
    bool dataRootGiven = false;
    bool marked = false;
    bool fillPostal = false;
    bool onMatchGiven = false;
    MatchPolicy onMatch = MatchPolicy::Number;
    bool encodingGiven = false;
    CsvEncoding encoding = CsvEncoding::Cp932;
    bool help = false;
    bool version = false;
    // Non-empty when parse stopped early or met a bad option value. When QCommandLineParser itself
    // fails, every other field keeps its default.
    QString error;
};

Arguments parse(const QStringList &args)
{
    Arguments a;
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption dataRoot(QStringLiteral("data-root"), QString(), QStringLiteral("folder"));
    const QCommandLineOption onMatch(QStringLiteral("on-match"), QString(), QStringLiteral("choice"));
    const QCommandLineOption marked(QStringLiteral("marked"));
    const QCommandLineOption fillPostal(QStringLiteral("fill-postal"));
    const QCommandLineOption encoding(QStringLiteral("encoding"), QString(), QStringLiteral("name"));
    parser.addOptions({help, version, dataRoot, onMatch, marked, fillPostal, encoding});
    // QCommandLineParser expects the program name first, and args come without it, so a
    // placeholder is put in front.
    if (!parser.parse(QStringList{QStringLiteral("kolvo")} + args)) {
        const QStringList unknown = parser.unknownOptionNames();
        // Only the first unknown option is reported, and a one-letter name gets a single dash: "x"
        // becomes "-x" and "foo" becomes "--foo".
        if (!unknown.isEmpty()) {
            const QString &name = unknown.first();
            a.error = QStringLiteral("不明なオプションです: ") +
                      (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        } else {
            // Any other parse failure is reported against the last argument, taken as an option
            // that still needs its value.
            a.error = QStringLiteral("オプションの後に値を指定して下さい: ") + args.last();
        }
        return a;
    }
    a.help = parser.isSet(help);
    a.version = parser.isSet(version);
    a.marked = parser.isSet(marked);
    a.fillPostal = parser.isSet(fillPostal);
    a.dataRootGiven = parser.isSet(dataRoot);
    a.dataRoot = parser.value(dataRoot);
    a.onMatchGiven = parser.isSet(onMatch);
    // The value is compared case-sensitively. A bad value sets error but parsing goes on, and
    // runCommandLine later turns the error into exit 2.
    if (a.onMatchGiven) {
        const QString v = parser.value(onMatch);
        if (v == QLatin1String("overwrite"))
            a.onMatch = MatchPolicy::OverwriteSameName;
        else if (v == QLatin1String("number"))
            a.onMatch = MatchPolicy::Number;
        else
            a.error = QStringLiteral("--on-match には overwrite か number を指定して下さい");
    }
    a.encodingGiven = parser.isSet(encoding);
    if (a.encodingGiven) {
        // The value is lowercased, so "UTF-8" and "SJIS" are accepted. When both --on-match and
        // --encoding are bad, this message replaces the earlier one.
        const QString v = parser.value(encoding).toLower();
        if (v == QLatin1String("utf-8") || v == QLatin1String("utf8"))
            a.encoding = CsvEncoding::Utf8;
        else if (v == QLatin1String("cp932") || v == QLatin1String("shift_jis") || v == QLatin1String("sjis"))
            a.encoding = CsvEncoding::Cp932;
        else
            a.error = QStringLiteral("--encoding には utf-8 か cp932 を指定して下さい");
    }
    // The first positional is the command and the rest are its arguments, so the options may stand
    // before or after the command word.
    const QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty()) {
        a.command = positional.first();
        a.rest = positional.mid(1);
    }
    return a;
}

// The options a command takes; any other given is a mistake of the caller.
QString misplacedOption(const Arguments &a)
{
    // Options are checked in a fixed order, and only the first misplaced one is named. paste
    // counts as importing, and template accepts none of the four options.
    const bool exporting = a.command == QLatin1String("export");
    const bool importing = a.command == QLatin1String("import") || a.command == QLatin1String("paste");
    if (a.marked && !exporting)
        return QStringLiteral("--marked");
    if (a.encodingGiven && !exporting)
        return QStringLiteral("--encoding");
    if (a.onMatchGiven && !importing)
        return QStringLiteral("--on-match");
    if (a.fillPostal && !importing)
        return QStringLiteral("--fill-postal");
    return QString();
}

// The data root a --data-root value names: an existing folder, made absolute with its links
// resolved, ending in "/". Empty with the reason when it cannot be used.
QString usableDataRoot(const QString &value, QString *reason)
{
    if (value.isEmpty()) {
        *reason = QStringLiteral("フォルダが指定されていません");
        return QString();
    }
    char resolved[PATH_MAX];
    // realpath resolves links, "." and "..", and fails on a path that doesn't exist, so a missing
    // folder is reported with its errno reason. The buffer is PATH_MAX long, as realpath requires.
    if (!::realpath(QFile::encodeName(value).constData(), resolved)) {
        *reason = errnoReason(errno);
        return QString();
    }
    QString root = QFile::decodeName(resolved);
    // realpath also succeeds for an existing file, so the folder check is still needed.
    if (!QFileInfo(root).isDir()) {
        *reason = QStringLiteral("フォルダではありません");
        return QString();
    }
    // "/home/u/data" becomes "/home/u/data/", while "/" already ends in a slash and is left alone.
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}

// Accepts 0 up to kGroupCount minus 1 and leaves *group untouched on failure. "3a" fails toInt,
// and "-1" parses but is rejected by the range check.
bool parseGroup(const QString &text, int *group)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 0 || n >= store::kGroupCount)
        return false;
    *group = n;
    return true;
}

} // namespace

// The title is ignored. A question is answered silently, and anything else is printed as a notice.
platform::Prompter::Answer CommandLinePrompter::message(Icon icon, const QString &, const QString &text,
                                                        Buttons buttons)
{
    if (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel || buttons == Buttons::YesNoDefaultNo) {
        // The start question is recognised by exact text, and the namesake question by its ending.
        // Every other yes/no question gets No.
        if (text == importStartQuestion())
            return Answer::Yes;
        // The window's questions about namesakes: the command line says beforehand what to do,
        // the same for every row.
        if (text.endsWith(kOverwriteRecordQuestionEnd) && onMatch_ == OnMatch::Overwrite)
            return Answer::Yes;
        return Answer::No;
    }
    // Warnings and errors always go to err. Plain notices also go to err while standard output
    // carries exported data. Any non-question returns Ok.
    QTextStream &to = (icon == Icon::Warning || icon == Icon::Critical || noticesToErr_) ? err_ : out_;
    to << terminalText(text) << '\n';
    to.flush();
    return Answer::Ok;
}

// With no arguments the window opens. Any first word starting "--" counts as the command line,
// even an unknown option, so parse can report it. Other single-dash words, apart from -h and -v,
// leave the window to start.
bool isCommandLine(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return false;
    const QString &first = arguments.first();
    if (first.startsWith(QLatin1String("--")) || first == QLatin1String("-h") || first == QLatin1String("-v"))
        return true;
    return !first.startsWith(QLatin1Char('-'));
}

QString commandLineHelp()
{
    return QStringLiteral(
        "使い方: kolvo [--data-root フォルダ] コマンド [引数...]\n"
        "\n"
        "引数なしで起動するとウィンドウが開きます。コマンドを付けるとウィンドウを開かず、\n"
        "質問もせずに処理します（スクリプトやバッチ処理向け）。\n"
        "\n"
        "コマンド:\n"
        "  export グループ 出力.csv [--marked] [--encoding utf-8]\n"
        "      グループのデータをCSVファイルに書き出します。--marked を付けると\n"
        "      チェックON（■）のデータだけを書き出します。既にあるファイルは置き換えます\n"
        "      （アクセス権はそのまま。シンボリックリンクはリンク先に書き込みます）。\n"
        "      出力に - を指定すると標準出力に書き出します。\n"
        "  import グループ 入力.csv [--on-match overwrite|number] [--fill-postal]\n"
        "      CSVファイルの行をグループに登録します。文字コードはShift_JIS（コードページ932）か\n"
        "      UTF-8（BOMの有無は問いません）を自動で判別し、改行はCR LFでもLFだけでも読めます。\n"
        "  paste グループ [--on-match overwrite|number] [--fill-postal]\n"
        "      標準入力のテキストを、クリップボードからのインポートと同じ規則で登録します\n"
        "      （セルはTAB区切り、行末はCR LF、文字コードはShift_JISかUTF-8）。\n"
        "  template [出力.csv]\n"
        "      インポート用の白紙のテンプレート（見出し行だけのCSV）を書き出します。\n"
        "      出力先を省くと、ウィンドウと同じく設定フォルダの「インポート用雛型.csv」です。\n"
        "      データフォルダは使いません（作りもしません）。\n"
        "\n"
        "グループ: グループの番号（0〜59）。ウィンドウのグループ一覧の上から0, 1, 2...の順です。\n"
        "\n"
        "オプション:\n"
        "  --data-root フォルダ  Tiv_Data を置く（置いている）フォルダ。省くとホームフォルダ\n"
        "                       （qzpath.txt があればその1行目のフォルダ）です。\n"
        "  --on-match overwrite  氏名１とまったく同じ名前の登録があれば、それに上書きします。\n"
        "                       名前の前方だけが同じ登録（山田に対する山田太郎など）には上書きせず、\n"
        "                       番号付きの別名で登録します。\n"
        "  --on-match number     同名の登録があるとき、番号付きの別名で登録します（既定）。\n"
        "  --marked              export でチェックONのデータだけを書き出します。\n"
        "  --fill-postal         import と paste で、郵便番号があり住所1が空の行に郵便番号の住所を入れます。\n"
        "  --encoding utf-8      export でUTF-8（BOM付き）のCSVを書き出します。既定はShift_JISです。\n"
        "  --help, -h            この説明を表示します。\n"
        "  --version, -v         バージョンを表示します。\n"
        "\n"
        "結果はウィンドウのメッセージと同じ文（「エクスポート完了」「N件成功　M件失敗しました」など）を\n"
        "標準出力に表示します。エラーのときはメッセージ（「ファイルに書き込めません」など）を\n"
        "標準エラー出力に表示します。\n"
        "\n"
        "終了コード: 0 すべて完了（インポートではすべての行を登録）、1 登録できない行があった・途中で\n"
        "中止した・エラー、2 引数の誤り（そのコマンドに使えないオプションを含む）。\n"
        "画面への表示とファイル名はシステムの文字コード（UTF-8）、データファイルの中身はShift_JISです。\n");
}

int runCommandLine(const QStringList &arguments, const ToolPlaces &places, QTextStream &out, QTextStream &err,
                   const std::function<QByteArray()> &readInput)
{
    const Arguments a = parse(arguments);
    // For argument mistakes: prints the reason and a hint pointing at --help, then yields exit
    // status 2.
    auto usage = [&](const QString &why) {
        err << why << '\n' << QStringLiteral("「kolvo --help」で使い方を表示します。") << '\n';
        err.flush();
        return 2;
    };
    // For failures after the arguments were accepted: prints the message with LF line ends, then
    // yields exit status 1.
    auto fail = [&](const QString &text) {
        err << terminalText(text) << '\n';
        err.flush();
        return 1;
    };
    // A parse error wins over --help, so "--help --on-match x" returns 2 without printing the
    // help. --help in turn wins over --version and over any command.
    if (!a.error.isEmpty())
        return usage(a.error);
    if (a.help) {
        out << commandLineHelp();
        out.flush();
        return 0;
    }
    if (a.version) {
        out << QStringLiteral("kolvo ") << versionText() << '\n';
        out.flush();
        return 0;
    }
    if (a.command.isEmpty())
        return usage(QStringLiteral("コマンドを指定して下さい"));
    const QString &command = a.command;
    if (!kCommands.contains(command))
        return usage(QStringLiteral("不明なコマンドです: ") + command);
    const QStringList &rest = a.rest;
    // Misplaced options are checked before argument counts, so "template --marked" is reported for
    // the option.
    if (const QString option = misplacedOption(a); !option.isEmpty())
        return usage(option + QStringLiteral(" は ") + command + QStringLiteral(" には指定できません"));
    int group = 0;
    const bool needsGroup = command != QLatin1String("template");
    // The counts include the group: export and import take a group and a file, and paste takes
    // only the group. -1 lets template take zero or one path.
    const int wanted = command == QLatin1String("export") || command == QLatin1String("import") ? 2
                       : command == QLatin1String("paste")                                      ? 1
                                                                                                : -1;
    if (wanted >= 0 && rest.size() != wanted)
        return usage(QStringLiteral("引数の数が違います"));
    if (wanted < 0 && rest.size() > 1)
        return usage(QStringLiteral("引数の数が違います"));
    // needsGroup is true only when wanted is at least 1, and the count was already checked, so
    // rest.first() exists here.
    if (needsGroup && !parseGroup(rest.first(), &group))
        return usage(QStringLiteral("グループは0から59の番号で指定して下さい: ") + rest.first());

    ToolSession session(places);
    session.resolveExchangeFolder();
    // "-" is kept as it stands to mean standard output. Any other path is made absolute against
    // the current directory, so messages show the full path.
    auto outputPath = [](const QString &given) {
        return given == QLatin1String("-") ? given : QFileInfo(given).absoluteFilePath();
    };
    if (command == QLatin1String("template")) {
        // The template needs no data folder, and makes none.
        const QString path = rest.isEmpty() ? session.templatePath() : outputPath(rest.first());
        // A nonzero result is an error code, which writeErrorText turns into the message for exit
        // 1.
        if (const int e = writeImportTemplate(path))
            return fail(store::writeErrorText(path, e));
        // The written path is echoed only when the template went to a file, never mixed into
        // standard output's data.
        if (path != QLatin1String("-")) {
            out << path << '\n';
            out.flush();
        }
        return 0;
    }
    // Without --data-root the session finds its own root. A given value must already name a
    // folder, and a failure there stops with exit 1 before any layout is made.
    if (!a.dataRootGiven) {
        session.resolveDataRoot();
    } else {
        QString reason;
        const QString root = usableDataRoot(a.dataRoot, &reason);
        if (root.isEmpty())
            return fail(QStringLiteral("データフォルダの場所として使えません: ") + a.dataRoot + QStringLiteral("（") +
                        reason + QStringLiteral("）"));
        session.setDataRoot(root);
    }
    QString failed;
    // ensureLayout reports the folder it could not make through failed.
    if (!session.ensureLayout(&failed))
        return fail(folderFailedText(failed));
    session.selectGroup(group);

    // Built with OnMatch::Number, so namesake questions get No. The imports below take their
    // namesake choice from options.onMatch instead.
    CommandLinePrompter prompter(OnMatch::Number, out, err);
    if (command == QLatin1String("export")) {
        // An empty group fails before exportGroupToCsv is called, so no output file is touched.
        if (session.entries().isEmpty())
            return fail(emptyGroupText());
        const QString path = outputPath(rest[1]);
        // The CSV itself may go to standard output; the notices then go to standard error.
        prompter.setNoticesToStandardError(path == QLatin1String("-"));
        const ExportOutcome outcome = exportGroupToCsv(
            session.groupFolder(), a.marked ? ExportMode::MarkedOnly : ExportMode::All, path, prompter, a.encoding);
        reportExport(outcome, prompter);
        return outcome.ok() ? 0 : 1;
    }
    ImportOptions options;
    options.onMatch = a.onMatch;
    options.fillPostal = a.fillPostal;
    if (command == QLatin1String("import")) {
        // Unlike export's output, "-" gets no special meaning here and names a file in the current
        // directory.
        const QString path = QFileInfo(rest[1]).absoluteFilePath();
        const ImportOutcome outcome =
            runFileImport(session.groupFolder(), session.entries(), path, prompter, prompter, options);
        return outcome.complete() ? 0 : 1;
    }
    // Standard input is read only here, after every argument check, so a wrong command line never
    // consumes it.
    const QString text = decodeImportText(readInput());
    const ImportOutcome outcome =
        runClipboardImport(session.groupFolder(), session.entries(), text, prompter, prompter, options);
    return outcome.complete() ? 0 : 1;
}

} // namespace tool
