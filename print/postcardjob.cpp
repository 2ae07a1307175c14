/*
 * Turns a PostcardJob (record file paths, options and an optional sender) into printed cards. Each
 * record file is read, laid out by layoutCard with the shaper of the options' font family, and
 * drawn on its own page. printPostcards wraps drawPostcards in beginDocument and endDocument,
 * while drawPostcards alone draws into a document already begun. The command line goes through
 * parsePostcardCommand, then runPostcardCommand, which resolves the group, gathers the named or
 * marked record paths and the sender, and hands the job to printPostcards. missingCharactersOfJob
 * lays out the same cards without drawing them.
 */
#include "print/postcardjob.h"

#include "print/postcardsettings.h"
#include "print/textshaper.h"
#include "store/datafolder.h"
#include "store/groupnames.h"
#include "store/recordnames.h"

#include <QFileInfo>

namespace print {

namespace {

// The prefix of a card's notes: the trimmed Name1 field, or a count from 1 when it is empty (index
// 2 gives "3件目").
QString cardTitle(const store::AddressRecord &r, int index)
{
    const QString name = r[store::Name1].trimmed();
    return name.isEmpty() ? QStringLiteral("%1件目").arg(index + 1) : name;
}

} // namespace

PageSetup postcardPageSetup(PostcardForm form)
{
    const PostcardFormSpec &spec = postcardFormSpec(form);
    return PageSetup{spec.paperMm, spec.landscape, spec.name};
}

bool builtInAddressPrinterServes(const QString &programFolder)
{
    // The same test as for every family program: an executable file in the program's folder.
    const QFileInfo kusto(programFolder + QStringLiteral("/kusto"));
    // True when there is no executable regular file named kusto, so a directory of that name or a
    // file without execute permission counts as absent.
    return !(kusto.isFile() && kusto.isExecutable());
}

QString missingCharactersOfJob(const PostcardJob &job)
{
    QString missing;
    // The same shaper and options as drawPostcards, so the characters found here are those the
    // printed cards would lack.
    const TextShaper &shaper = *TextShaper::forFamily(job.options.fontFamily);
    // layoutCard receives null when the job has no sender.
    const store::AddressRecord *sender = job.sender ? &*job.sender : nullptr;
    for (const QString &path : job.recordPaths) {
        const CardLayout card = layoutCard(store::ReadRecordFile(path), sender, job.options, shaper);
        // Characters are kept in first-seen order across all cards, each only once.
        for (QChar c : card.missingCharacters)
            if (!missing.contains(c))
                missing += c;
    }
    return missing;
}

PostcardPrintResult drawPostcards(const PostcardJob &job, Printer &printer)
{
    PostcardPrintResult result;
    // An empty job leaves ok false and draws nothing.
    if (job.recordPaths.isEmpty()) {
        result.error = QStringLiteral("印刷するデータがありません");
        return result;
    }
    const TextShaper &shaper = *TextShaper::forFamily(job.options.fontFamily);
    const store::AddressRecord *sender = job.sender ? &*job.sender : nullptr;
    for (int i = 0; i < job.recordPaths.size(); ++i) {
        // A new page only between cards: the first card goes on the page beginDocument opened, so
        // three records give three pages with no trailing blank one.
        if (i > 0)
            printer.newPage();
        const store::AddressRecord record = store::ReadRecordFile(job.recordPaths[i]);
        const CardLayout card = layoutCard(record, sender, job.options, shaper);
        drawCard(card, printer);
        for (const QString &note : card.notes)
            result.notes << cardTitle(record, i) + QStringLiteral("：") + note;
        for (QChar c : card.missingCharacters)
            if (!result.missingCharacters.contains(c))
                result.missingCharacters += c;
        ++result.cards;
    }
    result.ok = true;
    return result;
}

PostcardPrintResult printPostcards(const PostcardJob &job, Printer &printer)
{
    // With no paths no document is begun, and drawPostcards returns its error with ok false.
    if (job.recordPaths.isEmpty())
        return drawPostcards(job, printer);
    if (!printer.beginDocument(postcardPageSetup(job.options.form))) {
        PostcardPrintResult result;
        result.error = printer.errorText();
        return result;
    }
    PostcardPrintResult result = drawPostcards(job, printer);
    // drawPostcards' ok is replaced by endDocument's answer, since the job only counts as printed
    // once the printer has completed it.
    result.ok = printer.endDocument();
    if (!result.ok)
        result.error = printer.errorText();
    return result;
}

std::optional<PostcardCommand> parsePostcardCommand(const QStringList &words, QString *error)
{
    // Stores the message when error is non-null; the nullopt it returns converts to an empty
    // optional<PostcardCommand> at each return.
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return std::nullopt;
    };
    if (words.isEmpty() || (words[0] != QLatin1String("postcards") && words[0] != QLatin1String("postcard")))
        return fail(QStringLiteral("print postcards または print postcard を指定してください"));
    PostcardCommand cmd;
    cmd.single = words[0] == QLatin1String("postcard");
    QStringList positional;
    bool haveForm = false;
    for (int i = 1; i < words.size(); ++i) {
        const QString &w = words[i];
        // The value word is consumed by ++i, so it never becomes positional even if it starts with
        // "--". Any other word, including an unknown option, is positional, and a repeated option
        // overwrites the earlier value.
        if (w == QLatin1String("--form") || w == QLatin1String("--pdf") || w == QLatin1String("--sender") ||
            w == QLatin1String("--printer")) {
            if (i + 1 >= words.size())
                return fail(w + QStringLiteral(" の値がありません"));
            const QString value = words[++i];
            if (w == QLatin1String("--form")) {
                const auto form = postcardFormFromKey(value);
                if (!form)
                    return fail(QStringLiteral("用紙 %1 はありません（%2）").arg(value, postcardFormKeys().join(u'|')));
                cmd.form = *form;
                haveForm = true;
            } else if (w == QLatin1String("--pdf")) {
                cmd.pdfPath = value;
            } else if (w == QLatin1String("--printer")) {
                cmd.printerName = value;
            } else {
                if (!value.contains(u'/'))
                    return fail(QStringLiteral("--sender は グループ/氏名 の形で指定してください"));
                cmd.sender = value;
            }
        } else {
            positional << w;
        }
    }
    if (!haveForm)
        return fail(QStringLiteral("--form を指定してください（%1）").arg(postcardFormKeys().join(u'|')));
    if (!cmd.pdfPath.isEmpty() && !cmd.printerName.isEmpty())
        return fail(QStringLiteral("--pdf か --printer のどちらか一方を指定してください"));
    if (cmd.pdfPath.isEmpty() && cmd.printerName.isEmpty())
        return fail(QStringLiteral("--pdf を指定してください"));
    if (positional.isEmpty())
        return fail(QStringLiteral("グループを指定してください"));
    // The first positional word is the group and the rest are names: "postcard 友人 山田 --form hagaki
    // --pdf a.pdf" gives group 友人 and names [山田], while "postcards" accepts no word after the
    // group.
    cmd.group = positional.takeFirst();
    if (cmd.single && positional.isEmpty())
        return fail(QStringLiteral("氏名を指定してください"));
    if (!cmd.single && !positional.isEmpty())
        return fail(QStringLiteral("余分な引数があります：") + positional.join(u' '));
    cmd.names = positional;
    return cmd;
}

int resolveGroup(const QString &dataRoot, const QString &group)
{
    const store::GroupList groups = store::loadGroupList(dataRoot).groups;
    // A group-list name wins over a number, so a group named "3" is found by name before 3 is read
    // as a group number.
    const int byName = int(groups.names.indexOf(group));
    if (byName >= 0)
        return byName;
    bool ok = false;
    const int n = group.toInt(&ok);
    return ok && n >= 0 && n < store::kGroupCount ? n : -1;
}

PostcardCommandResult runPostcardCommand(const PostcardCommand &cmd, const QString &dataRoot, Printer &printer)
{
    const int group = resolveGroup(dataRoot, cmd.group);
    if (group < 0)
        return {1, QStringLiteral("グループ %1 がありません").arg(cmd.group)};
    PostcardJob job;
    job.options.form = cmd.form;
    // Only the form and its kanji numeral default are set; the other options keep their defaults.
    job.options.kanjiNumerals = defaultKanjiNumerals(cmd.form);
    const QString folder = store::GroupFolderPath(dataRoot, group);
    if (cmd.single) {
        // Names print in the order given, and one listed twice prints twice. The first name not
        // found ends the run with exit code 1 before anything is printed.
        for (const QString &name : cmd.names) {
            const QString path = findEntryPath(dataRoot, group, name);
            if (path.isEmpty())
                return {1, QStringLiteral("%1 はグループ %2 にありません").arg(name, cmd.group)};
            job.recordPaths << path;
        }
    } else {
        // Every entry whose file name begins with the checked mark, in the order ListGroupFolder
        // returns them.
        for (const QString &entry : store::ListGroupFolder(folder))
            if (entry.startsWith(store::kChecked))
                job.recordPaths << folder + u'/' + entry;
        if (job.recordPaths.isEmpty())
            return {1, QStringLiteral("グループ %1 にチェックON（■）のデータがありません").arg(cmd.group)};
    }
    if (!cmd.sender.isEmpty()) {
        // Split at the last slash: "家族/山田" gives group 家族 and name 山田. An unknown group resolves
        // to -1, for which findEntryPath returns an empty path, so this also reports the sender as
        // not found.
        const int slash = int(cmd.sender.lastIndexOf(u'/'));
        const int senderGroup = resolveGroup(dataRoot, cmd.sender.left(slash));
        const QString path = findEntryPath(dataRoot, senderGroup, cmd.sender.mid(slash + 1));
        if (path.isEmpty())
            return {1, QStringLiteral("差出人 %1 が見つかりません").arg(cmd.sender)};
        job.sender = store::ReadRecordFile(path);
    }
    const PostcardPrintResult printed = printPostcards(job, printer);
    if (!printed.ok)
        return {1, printed.error};
    QString message = QStringLiteral("%1 枚を印刷しました").arg(printed.cards);
    for (const QString &note : printed.notes)
        message += u'\n' + note;
    return {0, message};
}

} // namespace print
