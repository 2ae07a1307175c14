#include "tool/commandline.h"

#include "store/cp932.h"
#include "store/datafolder.h"
#include "store/recordnames.h"
#include "tool/exporter.h"
#include "tool/importer.h"
#include "tool/importtemplate.h"
#include "tool/toolmessages.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace tool {
namespace {

QString terminalText(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

const QStringList kCommands = {QStringLiteral("export"), QStringLiteral("import"), QStringLiteral("paste"),
                               QStringLiteral("template")};

struct Arguments
{
    QString dataRoot;
    bool marked = false;
    bool fillPostal = false;
    OnMatch onMatch = OnMatch::Number;
    bool help = false;
    QStringList positional;
    QString error;
};

Arguments parse(const QStringList &args)
{
    Arguments a;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption marked(QStringLiteral("marked"));
    const QCommandLineOption fillPostal(QStringLiteral("fill-postal"));
    const QCommandLineOption dataRoot(QStringLiteral("data-root"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption onMatch(QStringLiteral("on-match"), QString(), QStringLiteral("overwrite|number"));
    parser.addOptions({help, marked, fillPostal, dataRoot, onMatch});
    if (!parser.parse(QStringList{QStringLiteral("kolvo")} + args)) {
        // Qt's own texts are English: say it in the program's words.
        const QStringList known = {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("marked"), QStringLiteral("fill-postal"),
                                   QStringLiteral("data-root"), QStringLiteral("on-match")};
        for (const QString &arg : args) {
            if (!arg.startsWith(QLatin1Char('-')) || arg.size() < 2 || arg == QLatin1String("--"))
                continue;
            const QString name = arg.section(QLatin1Char('='), 0, 0).mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
            if (!known.contains(name)) {
                a.error = QStringLiteral("不明なオプションです: ") + arg;
                return a;
            }
            if ((name == QLatin1String("data-root") || name == QLatin1String("on-match")) && !arg.contains(QLatin1Char('=')) &&
                args.last() == arg) {
                a.error = QStringLiteral("--") + name + QStringLiteral(" の後に値を指定して下さい");
                return a;
            }
        }
        a.error = parser.errorText();
        return a;
    }
    a.help = parser.isSet(help);
    a.marked = parser.isSet(marked);
    a.fillPostal = parser.isSet(fillPostal);
    a.dataRoot = parser.value(dataRoot);
    if (parser.isSet(onMatch)) {
        const QString v = parser.value(onMatch);
        if (v == QLatin1String("overwrite"))
            a.onMatch = OnMatch::Overwrite;
        else if (v == QLatin1String("number"))
            a.onMatch = OnMatch::Number;
        else
            a.error = QStringLiteral("--on-match には overwrite か number を指定して下さい");
    }
    a.positional = parser.positionalArguments();
    return a;
}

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

platform::Prompter::Answer CommandLinePrompter::message(Icon icon, const QString &, const QString &text,
                                                        Buttons buttons)
{
    if (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel || buttons == Buttons::YesNoDefaultNo) {
        if (text == importStartQuestion())
            return Answer::Yes;
        if (text.endsWith(kOverwriteRecordQuestionEnd) && onMatch_ == OnMatch::Overwrite && !askedThisRow_) {
            askedThisRow_ = true;
            return Answer::Yes;
        }
        return Answer::No;
    }
    QTextStream &to = (icon == Icon::Warning || icon == Icon::Critical) ? err_ : out_;
    to << terminalText(text) << '\n';
    to.flush();
    return buttons == Buttons::OkCancel ? Answer::Ok : Answer::Ok;
}

bool isCommandLine(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return false;
    const QString &first = arguments.first();
    if (first.startsWith(QLatin1String("--")) || first == QLatin1String("-h"))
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
        "  export グループ 出力.csv [--marked]\n"
        "      グループのデータをCSVファイルに書き出します。--marked を付けると\n"
        "      チェックON（■）のデータだけを書き出します。既にあるファイルは置き換えます。\n"
        "  import グループ 入力.csv [--on-match overwrite|number] [--fill-postal]\n"
        "      CSVファイルの行をグループに登録します。\n"
        "  paste グループ [--on-match overwrite|number] [--fill-postal]\n"
        "      標準入力のテキストを、クリップボードからのインポートと同じ規則で登録します\n"
        "      （セルはTAB区切り、行末はCR LF、文字コードはShift_JIS（コードページ932））。\n"
        "  template [出力.csv]\n"
        "      インポート用の白紙のテンプレート（見出し行だけのCSV）を書き出します。\n"
        "      出力先を省くと、ウィンドウと同じく設定フォルダの「インポート用雛型.csv」です。\n"
        "\n"
        "グループ: グループの番号（0〜59）。ウィンドウのグループ一覧の上から0, 1, 2...の順です。\n"
        "\n"
        "オプション:\n"
        "  --data-root フォルダ  Tiv_Data を置く（置いている）フォルダ。省くとホームフォルダ\n"
        "                       （qzpath.txt があればその1項目目のフォルダ）です。\n"
        "  --on-match overwrite  同名の登録があるとき、行ごとに最初に見つかった登録に上書きします。\n"
        "  --on-match number     同名の登録があるとき、番号付きの別名で登録します（既定）。\n"
        "  --marked              export でチェックONのデータだけを書き出します。\n"
        "  --fill-postal         import と paste で、郵便番号があり住所1が空の行に郵便番号の住所を入れます。\n"
        "  --help, -h            この説明を表示します。\n"
        "\n"
        "結果はウィンドウのメッセージと同じ文（「エクスポート完了」「N件成功　M件失敗しました」など）を\n"
        "標準出力に表示し、終了コード0で終わります。エラーのときはメッセージ（「ファイルに書き込めません」\n"
        "など）を標準エラー出力に表示し、終了コード1で終わります。引数の誤りは終了コード2です。\n"
        "画面への表示とファイル名はシステムの文字コード（UTF-8）、データファイルの中身はShift_JISです。\n");
}

int runCommandLine(const QStringList &arguments, const ToolPlaces &places, QTextStream &out, QTextStream &err,
                   const std::function<QByteArray()> &readInput)
{
    const Arguments a = parse(arguments);
    auto usage = [&](const QString &why) {
        err << why << '\n' << QStringLiteral("「kolvo --help」で使い方を表示します。") << '\n';
        err.flush();
        return 2;
    };
    if (!a.error.isEmpty())
        return usage(a.error);
    if (a.help) {
        out << commandLineHelp();
        out.flush();
        return 0;
    }
    if (a.positional.isEmpty())
        return usage(QStringLiteral("コマンドを指定して下さい"));
    const QString command = a.positional.first();
    if (!kCommands.contains(command))
        return usage(QStringLiteral("不明なコマンドです: ") + command);
    const QStringList rest = a.positional.mid(1);
    int group = 0;
    const bool needsGroup = command != QLatin1String("template");
    const int wanted = command == QLatin1String("export") || command == QLatin1String("import") ? 2
                       : command == QLatin1String("paste")                                      ? 1
                                                                                                : -1;
    if (wanted >= 0 && rest.size() != wanted)
        return usage(QStringLiteral("引数の数が違います"));
    if (wanted < 0 && rest.size() > 1)
        return usage(QStringLiteral("引数の数が違います"));
    if (needsGroup && !parseGroup(rest.first(), &group))
        return usage(QStringLiteral("グループは0から59の番号で指定して下さい: ") + rest.first());

    ToolSession session(places);
    session.resolveExchangeFolder();
    if (a.dataRoot.isEmpty()) {
        session.resolveDataRoot();
    } else {
        if (!QFileInfo(a.dataRoot).isDir()) {
            err << QStringLiteral("フォルダがありません: ") << a.dataRoot << '\n';
            err.flush();
            return 1;
        }
        QString root = QDir(a.dataRoot).absolutePath();
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        session.setDataRoot(root);
    }
    QString failed;
    if (!session.ensureLayout(&failed)) {
        err << terminalText(folderFailedText(failed)) << '\n';
        err.flush();
        return 1;
    }
    session.selectGroup(group);

    CommandLinePrompter prompter(a.onMatch, out, err);
    if (command == QLatin1String("export")) {
        if (session.entries().isEmpty()) {
            err << terminalText(emptyGroupText()) << '\n';
            err.flush();
            return 1;
        }
        const QString path = QFileInfo(rest[1]).absoluteFilePath();
        const ExportOutcome outcome = exportGroupToCsv(session.groupFolder(),
                                                       a.marked ? ExportMode::MarkedOnly : ExportMode::All, path,
                                                       prompter);
        reportExport(outcome, prompter);
        return outcome.ok() ? 0 : 1;
    }
    if (command == QLatin1String("import")) {
        const QString path = QFileInfo(rest[1]).absoluteFilePath();
        const ImportOutcome outcome = runFileImport(session.groupFolder(), session.entries(), path, prompter, prompter, a.fillPostal);
        return outcome.ok() ? 0 : 1;
    }
    if (command == QLatin1String("paste")) {
        const QString text = store::decodeCp932(readInput());
        const ImportOutcome outcome =
            runClipboardImport(session.groupFolder(), session.entries(), text, prompter, prompter, a.fillPostal);
        return outcome.ok() ? 0 : 1;
    }
    const QString path = rest.isEmpty() ? session.templatePath() : QFileInfo(rest.first()).absoluteFilePath();
    const store::WriteResult written = writeImportTemplate(path);
    if (!written.ok()) {
        err << terminalText(written.error) << '\n';
        err.flush();
        return 1;
    }
    out << path << '\n';
    out.flush();
    return 0;
}

} // namespace tool
