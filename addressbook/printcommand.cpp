/*
 * Runs the batch print without a window: isPrintCommand spots a "print" subcommand, and
 * runPrintCommandLine sets up an offscreen application and hands the arguments to runPrintCommand.
 * That parses the options with the shared parser setup and looks the subcommand up in a fixed
 * table. It then checks the arguments, the output, the group folder and the entry in a fixed
 * order, stopping at the first problem through one reporting function that writes to the error
 * stream and returns the exit status. Postcard rows go to runPostcardRow; every other row gets a
 * prompter and printer chooser that answer from the command line.
 */
#include "addressbook/printcommand.h"

#include "platform/folders.h"
#include "platform/prompter.h"
#include "platform/translation.h"
#include "print/dataprint.h"
#include "print/foldersource.h"
#include "print/labels.h"
#include "print/postcardjob.h"
#include "print/postcardsettings.h"
#include "print/qtprinters.h"
#include "print/settings.h"
#include "store/datafolder.h"
#include "store/groupnames.h"
#include "store/recordnames.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

#include <cstdio>
#include <functional>
#include <span>

namespace addressbook {

namespace {

// A batch print has no one to ask: the label position question is answered by --position.
class CommandLinePrompter : public platform::Prompter
{
public:
    // Every question a run would ask is answered without anyone: messages get No, a text input
    // gets the --position number as text (0 when the option is absent), and file dialogs return an
    // empty name.
    explicit CommandLinePrompter(int position) : position_(position) {}
    Answer message(Icon, const QString &, const QString &, Buttons) override { return Answer::No; }
    std::optional<QString> input(const QString &, const QString &, const QString &) override
    {
        return QString::number(position_);
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }

private:
    int position_;
};

// The printer the command line names, with the label start position it gives.
class FixedChooser : public print::PrinterChooser
{
public:
    FixedChooser(print::Printer &printer, int start) : printer_(printer), start_(start) {}
    // Ignores the request and returns the same printer and start position each time.
    print::PrinterChoice ChoosePrinter(const print::PrintRequest &) override
    {
        print::PrinterChoice c;
        c.printer = &printer_;
        c.startPosition = start_;
        return c;
    }

private:
    print::Printer &printer_;
    int start_;
};

// A subcommand: its name, its positional arguments after the group, and its run. Further print
// forms are one more row.
struct Subcommand
{
    const char *name;
    QStringList arguments;   // after "print NAME": "GROUP", then "NAME" for one entry
    bool takesEntry;         // the second argument is a record file name of the group
    const char *extraOption; // an option it requires (nullptr: none)
    QString help;            // its lines of the help, after "  NAME "
    // Left null on the postcard rows; runPrintCommand branches to runPostcardRow before it would
    // be called.
    std::function<bool(print::PrintContext &, QString *error)> run;
    bool postcards = false; // the address printer's cards: runs runPostcardRow instead of `run`
};

const std::vector<Subcommand> &subcommands()
{
    // Built on first use; findSubcommand and printCommandHelp both walk it, so a row's place here
    // is also its place in the help.
    static const std::vector<Subcommand> table = {
        {"labels",
         {QStringLiteral("GROUP")},
         false,
         nullptr,
         QStringLiteral(
             "グループ [--start 位置]   チェックON（■）のデータをすべて宛名ラベルに印刷します。\n"
             "                                 --start で1枚目のシートの何枚目のラベルから始めるかを指定します。"),
         [](print::PrintContext &c, QString *error) { return print::PrintLabels(c, QStringLiteral("1"), error); }},
        {"label",
         {QStringLiteral("GROUP"), QStringLiteral("NAME")},
         true,
         "position",
         QStringLiteral("グループ 名前 --position 位置\n"
                        "                                 1件を指定した位置のラベルに印刷します（0でシートすべて）。"),
         [](print::PrintContext &c, QString *error) { return print::PrintLabels(c, QStringLiteral("0"), error); }},
        {"list",
         {QStringLiteral("GROUP")},
         false,
         nullptr,
         QStringLiteral("グループ                    チェックONのデータをA4紙に一覧で印刷します。"),
         [](print::PrintContext &c, QString *error) { return print::PrintDataList(c, 1, error); }},
        {"sheet",
         {QStringLiteral("GROUP"), QStringLiteral("NAME")},
         true,
         nullptr,
         QStringLiteral("グループ 名前              1件のすべての項目をA4紙1枚に印刷します。"),
         [](print::PrintContext &c, QString *error) { return print::PrintDataSheet(c, error); }},
        {"postcards",
         {QStringLiteral("GROUP")},
         false,
         nullptr,
         QStringLiteral(
             "グループ --form 用紙 [--sender グループ/名前]\n"
             "                                 チェックON（■）のデータをすべてはがき・封筒に縦書きで宛名印刷します。\n"
             "                                 用紙: hagaki（通常はがき）naga3（長形3号）naga4（長形4号）\n"
             "                                 kaku2（角形2号）younaga3（洋形長3号・横書き）。\n"
             "                                 --sender で差出人のデータを指定します（グループは番号か名前）。"),
         nullptr,
         true},
        {"postcard",
         {QStringLiteral("GROUP"), QStringLiteral("NAME")},
         true,
         nullptr,
         QStringLiteral("グループ 名前... --form 用紙 [--sender グループ/名前]\n"
                        "                                 指定したデータをはがき・封筒に宛名印刷します（1件1枚）。"),
         nullptr,
         true},
    };
    return table;
}

const Subcommand *findSubcommand(const QString &name)
{
    for (const Subcommand &s : subcommands())
        if (name == QLatin1String(s.name))
            return &s;
    return nullptr;
}

void addOptions(QCommandLineParser &parser)
{
    // Both isPrintCommand and runPrintCommand use this setup, so they agree on what is an option:
    // -pdf is read as --pdf, and options may follow positional arguments, as in "print labels 3
    // --pdf out.pdf".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser.addOptions({
        {QStringLiteral("data-root"), QStringLiteral("データフォルダ"), QStringLiteral("DIR")},
        {QStringLiteral("pdf"), QStringLiteral("PDFファイルに出力"), QStringLiteral("OUT.pdf")},
        {QStringLiteral("printer"), QStringLiteral("プリンタ"), QStringLiteral("QUEUE")},
        {QStringLiteral("start"), QStringLiteral("開始位置"), QStringLiteral("P")},
        {QStringLiteral("position"), QStringLiteral("ラベルの位置"), QStringLiteral("P")},
        {QStringLiteral("form"), QStringLiteral("はがき・封筒の用紙"), QStringLiteral("FORM")},
        {QStringLiteral("sender"), QStringLiteral("差出人"), QStringLiteral("GROUP/NAME")},
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("使い方")},
    });
}

// Spaces around the text are dropped first: " 12 " gives 12 and true, while "12a" gives false with
// *value left 0, so callers check the result before using the number.
bool wholeNumber(const QString &text, int *value)
{
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok;
}

const QString &oneOutputText()
{
    static const QString text = QStringLiteral("--pdf か --printer のどちらか一方を指定して下さい");
    return text;
}

// The data folder: --data-root's (which must exist; empty *missing names it otherwise), or the
// one qzpath.txt names.
QString dataRootOf(const QCommandLineParser &parser, const PrintCommandPlaces &places, QString *missing)
{
    if (!parser.isSet(QStringLiteral("data-root")))
        return store::ResolveDataRoot(places.driveRoot);
    const QString dir = parser.value(QStringLiteral("data-root"));
    if (!QFileInfo(dir).isDir()) {
        *missing = dir;
        return {};
    }
    // A relative directory is made absolute and given a trailing slash, so "data" under /home/u
    // becomes "/home/u/data/" before group folders are derived from it.
    QString dataRoot = QDir(dir).absolutePath();
    if (!dataRoot.endsWith(QLatin1Char('/')))
        dataRoot += QLatin1Char('/');
    return dataRoot;
}

using Fail = std::function<int(int status, const QString &text)>;

// "postcards GROUP" and "postcard GROUP NAME...": the address printer's cards, one a page, on the
// paper of the form. Groups are given by number or by name, as the sender's is.
int runPostcardRow(const QCommandLineParser &parser, const QStringList &positional, const PrintCommandPlaces &places,
                   print::PrinterSystem &printers, QTextStream &out, const Fail &fail)
{
    // Both set or both missing makes the two isSet results equal, so exactly one output is
    // required.
    if (parser.isSet(QStringLiteral("pdf")) == parser.isSet(QStringLiteral("printer")))
        return fail(PrintBadArguments, oneOutputText());
    // The postcard parser takes one word list: the subcommand and its positionals, then each of
    // these four options as a "--name value" pair, so "postcards 5 --form hagaki --pdf a.pdf" is
    // passed on as those six words; --start and --position are not forwarded.
    QStringList words = positional;
    for (const char *option : {"form", "sender", "pdf", "printer"})
        if (parser.isSet(QString::fromLatin1(option)))
            words << QStringLiteral("--") + QLatin1String(option) << parser.value(QString::fromLatin1(option));
    QString error;
    std::optional<print::PostcardCommand> cmd = print::parsePostcardCommand(words, &error);
    if (!cmd)
        return fail(PrintBadArguments, error);

    QString missing;
    const QString dataRoot = dataRootOf(parser, places, &missing);
    if (!missing.isEmpty())
        return fail(PrintUnknownData, QStringLiteral("フォルダがありません: ") + missing);
    const int group = print::resolveGroup(dataRoot, cmd->group);
    if (group < 0)
        return fail(PrintUnknownData, QStringLiteral("グループが見つかりません: ") + cmd->group);
    const QString folder = store::GroupFolderPath(dataRoot, group);
    if (!QFileInfo(folder).isDir())
        return fail(PrintUnknownData,
                    QStringLiteral("グループのフォルダがありません: ") + QDir::toNativeSeparators(folder));
    // An entry is named by its name part ("山田　太郎") or, as for the other commands, by its
    // record file's name ("■  山田　太郎").
    for (QString &name : cmd->names)
        if (!name.contains(QLatin1Char('/')) && QFileInfo(folder + QLatin1Char('/') + name).isFile())
            name = store::namePart(name);
    // A name that is an existing file directly in the group folder was cut to its name part above;
    // every name must now resolve to an entry, and the first that does not stops the run before
    // any printer is made.
    for (const QString &name : cmd->names)
        if (print::findEntryPath(dataRoot, group, name).isEmpty())
            return fail(PrintUnknownData, QStringLiteral("データが見つかりません: ") + name);
    if (!cmd->sender.isEmpty()) {
        // The sender is split at its last slash into group and entry name and must resolve like
        // the recipients.
        const qsizetype slash = cmd->sender.lastIndexOf(QLatin1Char('/'));
        if (print::findEntryPath(dataRoot, print::resolveGroup(dataRoot, cmd->sender.left(slash)),
                                 cmd->sender.mid(slash + 1))
                .isEmpty())
            return fail(PrintUnknownData, QStringLiteral("差出人のデータが見つかりません: ") + cmd->sender);
    }

    std::unique_ptr<print::Printer> printer = cmd->pdfPath.isEmpty()
                                                  ? printers.makePrinter(cmd->printerName)
                                                  : printers.makePdfPrinter(QFileInfo(cmd->pdfPath).absoluteFilePath());
    const print::PostcardCommandResult result = print::runPostcardCommand(*cmd, dataRoot, *printer);
    // A failure without its own message gets a generic one; on success the run's message goes to
    // standard output.
    if (result.exitCode != 0)
        return fail(PrintFailed, result.message.isEmpty() ? QStringLiteral("印刷できませんでした") : result.message);
    out << result.message << '\n';
    out.flush();
    return PrintDone;
}

} // namespace

bool isPrintCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    addOptions(parser);
    // The parser takes its first word as the program name, hence the prepended "tivr". When
    // parsing fails, as on an unknown option, any "print" among the arguments still sends them to
    // the batch print, which then reports the error.
    if (!parser.parse(QStringList{QStringLiteral("tivr")} + arguments))
        return arguments.contains(QLatin1String("print"));
    const QStringList positional = parser.positionalArguments();
    // Options may come first: "--data-root /d print labels 3" gives the positionals "print",
    // "labels", "3".
    return !positional.isEmpty() && positional.first() == QLatin1String("print");
}

QString printCommandHelp()
{
    // One help line per table row, so a new row shows up here with no further change.
    QString commands;
    for (const Subcommand &c : subcommands())
        commands += QStringLiteral("  ") + QLatin1String(c.name) + QLatin1Char(' ') + c.help + QLatin1Char('\n');
    return QStringLiteral(
               "使い方: tivr [--data-root フォルダ] print コマンド 引数... (--pdf 出力.pdf | --printer キュー名)\n"
               "\n"
               "ウィンドウを開かずに印刷します。住所録を開いたままでも使えます。\n"
               "設定（ラベルの寸法・フォント・余白など）は住所録の設定ファイル tiv13.ini から読みます。\n"
               "\n"
               "コマンド:\n") +
           commands +
           QStringLiteral("\n"
                          "グループ: グループの番号（0〜59）。名前: "
                          "グループのフォルダにあるデータのファイル名（「■山田  太郎」など）。\n"
                          "\n"
                          "結果: 終了コード0。エラーのときは標準エラー出力にメッセージを表示し、\n"
                          "引数の誤りは2、グループやデータが見つからないときは3、出力できないときは1で終わります。\n");
}

int runPrintCommand(const QStringList &arguments, const PrintCommandPlaces &places, print::PrinterSystem &printers,
                    QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    addOptions(parser);
    // Every early exit goes through here; bad arguments also get the pointer to the help.
    Fail fail = [&err](int status, const QString &text) {
        err << text << '\n';
        if (status == PrintBadArguments)
            err << QStringLiteral("「tivr print --help」で使い方を表示します。") << '\n';
        err.flush();
        return status;
    };
    if (!parser.parse(QStringList{QStringLiteral("tivr")} + arguments))
        return fail(PrintBadArguments, QStringLiteral("引数が正しくありません: ") + parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        out << printCommandHelp();
        out.flush();
        return PrintDone;
    }
    const QStringList positional = parser.positionalArguments().mid(1); // after "print"
    if (positional.isEmpty())
        return fail(PrintBadArguments, QStringLiteral("印刷のコマンドを指定して下さい"));
    const Subcommand *command = findSubcommand(positional.first());
    if (!command)
        return fail(PrintBadArguments, QStringLiteral("不明なコマンドです: ") + positional.first());
    // Postcard rows take several names and are checked by their own parser, so the fixed argument
    // count below does not apply to them.
    if (command->postcards)
        return runPostcardRow(parser, positional, places, printers, out, fail);
    const QStringList rest = positional.mid(1);
    if (rest.size() != command->arguments.size())
        return fail(PrintBadArguments, QStringLiteral("引数の数が違います"));
    if (command->extraOption && !parser.isSet(QString::fromLatin1(command->extraOption)))
        return fail(PrintBadArguments,
                    QStringLiteral("--%1 を指定して下さい").arg(QLatin1String(command->extraOption)));
    if (parser.isSet(QStringLiteral("pdf")) == parser.isSet(QStringLiteral("printer")))
        return fail(PrintBadArguments, oneOutputText());
    // --position defaults to 0; "label" requires it through its extra option above, and the other
    // rows still hand it to the prompter.
    int position = 0;
    if (parser.isSet(QStringLiteral("position")) &&
        (!wholeNumber(parser.value(QStringLiteral("position")), &position) || position < 0))
        return fail(PrintBadArguments, QStringLiteral("ラベルの位置は0以上の数で指定して下さい"));

    int group = -1;
    // The group is a number only here, from 0 to below store::kGroupCount, and is checked before
    // the data folder exists.
    if (!wholeNumber(rest.first(), &group) || group < 0 || group >= store::kGroupCount)
        return fail(PrintUnknownData, QStringLiteral("グループが見つかりません: ") + rest.first());

    QString missing;
    const QString dataRoot = dataRootOf(parser, places, &missing);
    if (!missing.isEmpty())
        return fail(PrintUnknownData, QStringLiteral("フォルダがありません: ") + missing);
    const QString folder = store::GroupFolderPath(dataRoot, group);
    if (!QFileInfo(folder).isDir())
        return fail(PrintUnknownData,
                    QStringLiteral("グループのフォルダがありません: ") + QDir::toNativeSeparators(folder));
    QString entry;
    if (command->takesEntry) {
        entry = rest[1];
        // Only a plain file directly in the group folder is accepted; a name containing a slash is
        // refused before the file test.
        if (entry.contains(QLatin1Char('/')) || !QFileInfo(folder + QLatin1Char('/') + entry).isFile())
            return fail(PrintUnknownData, QStringLiteral("データが見つかりません: ") + entry);
    }

    // The settings as at start-up.
    print::SettingsRecord settings;
    print::applySettings(print::readSettingsFile(print::SettingsFilePath(places.exchangeFolder)), settings, 13,
                         QFontDatabase::families());
    const store::GroupLoad groups = store::loadGroupList(dataRoot);
    // A group beyond the loaded name list gets an empty name instead of an out-of-range read.
    const QString groupName = group < groups.groups.names.size() ? groups.groups.names[group] : QString();

    std::unique_ptr<print::Printer> printer;
    if (parser.isSet(QStringLiteral("pdf")))
        printer = printers.makePdfPrinter(QFileInfo(parser.value(QStringLiteral("pdf"))).absoluteFilePath());
    else
        printer = printers.makePrinter(parser.value(QStringLiteral("printer")));
    // --start defaults to 1. When it is given, it must lie between 1 and the sheet's label
    // positions, taken as at least 1: with 12 positions, 1 to 12 pass; with none, only 1.
    int start = 1;
    if (parser.isSet(QStringLiteral("start"))) {
        const print::LabelGeometry g = print::labelGeometry(settings, settings.fontName);
        if (!wholeNumber(parser.value(QStringLiteral("start")), &start) || start < 1 ||
            start > std::max(1, g.positions()))
            return fail(PrintBadArguments,
                        QStringLiteral("開始位置は1から%1までの数で指定して下さい").arg(std::max(1, g.positions())));
    }

    CommandLinePrompter prompter(position);
    print::FolderPrintSource source(folder, groupName, entry);
    FixedChooser chooser(*printer, start);
    print::PrintContext context{
        prompter, QStringLiteral("Marbello[Wendaloomアプリ]"), source, chooser, settings, settings.fontName};
    QString error;
    if (!command->run(context, &error))
        return fail(PrintFailed, error.isEmpty() ? QStringLiteral("印刷できませんでした") : error);
    return PrintDone;
}

int runPrintCommandLine(int argc, char **argv)
{
    // Standard error carries the program's own messages only, not the toolkit's notes.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        // Only critical and fatal messages reach standard error, and the handler is in place
        // before QApplication is built, so its start-up notes are filtered too.
        if (type == QtCriticalMsg || type == QtFatalMsg)
            fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    });
    // No window: the offscreen platform serves fonts and painting without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform is chosen only when the caller set none, and it must be set before
    // this line.
    QApplication app(argc, argv);
    platform::installJapaneseTranslation(app);
    print::QtPrinterSystem printers;
    QTextStream out(stdout);
    QTextStream err(stderr);
    PrintCommandPlaces places;
    places.driveRoot = platform::driveRoot();
    places.exchangeFolder = store::ResolveExchangeFolder(platform::applicationDataFolder(), platform::programFolder(),
                                                         platform::driveRoot());
    return runPrintCommand(app.arguments().mid(1), places, printers, out, err);
}

} // namespace addressbook
