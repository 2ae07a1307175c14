/*
 * Reads and writes the address printer's key=value settings file and finds an entry's record file
 * by its name part. readPostcardSettings starts from PostcardSettings' defaults and changes only
 * the keys it recognises. writePostcardSettings writes every field, with one offset or feed line
 * per map entry, in the format readPostcardSettings parses.
 */
#include "print/postcardsettings.h"

#include "print/printerchoice.h"
#include "store/datafolder.h"
#include "store/recordnames.h"

#include <QDir>

#include <cmath>

namespace print {

namespace {

QString number(double v)
{
    // Up to 10 significant digits without trailing zeros, so 1.5 is written as "1.5".
    return QString::number(v, 'g', 10);
}

// "x,y,rest": the rest may hold commas (a printer's name).
bool splitOffset(const QString &value, QPointF &offset, QString &rest)
{
    // c2 is the second comma: "1.5,-2,HL, A4" gives x 1.5, y -2 and rest "HL, A4". With one comma,
    // y runs to the end and rest is empty.
    const int c1 = int(value.indexOf(u',')), c2 = c1 < 0 ? -1 : int(value.indexOf(u',', c1 + 1));
    if (c1 < 0)
        return false;
    bool okX = false, okY = false;
    const double x = value.left(c1).toDouble(&okX);
    const double y = (c2 < 0 ? value.mid(c1 + 1) : value.mid(c1 + 1, c2 - c1 - 1)).toDouble(&okY);
    // Unparsable or non-finite coordinates reject the whole line.
    if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y))
        return false;
    offset = QPointF(x, y);
    rest = c2 < 0 ? QString() : value.mid(c2 + 1);
    return true;
}

} // namespace

QString PostcardSettingsPath(const QString &exchangeFolder)
{
    return exchangeFolder + QStringLiteral("/atena.ini");
}

PostcardSettings readPostcardSettings(const QString &path)
{
    PostcardSettings s;
    const auto lines = store::readTextLines(path);
    // A missing or unreadable file yields the defaults.
    if (!lines)
        return s;
    for (const QString &line : *lines) {
        const int eq = int(line.indexOf(u'='));
        // Skips lines without '=' or starting with it. The split is at the first '=', so values
        // may contain '='. Keys match exactly without trimming, and a later repeat overrides an
        // earlier one.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq), value = line.mid(eq + 1);
        if (key == QLatin1String("form"))
            s.formKey = value;
        else if (key == QLatin1String("font"))
            s.fontFamily = value;
        else if (key == QLatin1String("kanji.vertical"))
            s.kanjiVertical = value != QLatin1String("0");
        else if (key == QLatin1String("kanji.horizontal"))
            s.kanjiHorizontal = value == QLatin1String("1");
        else if (key == QLatin1String("sender"))
            s.printSender = value == QLatin1String("1");
        else if (key == QLatin1String("sender.group")) {
            bool ok = false;
            const int g = value.toInt(&ok);
            // A non-numeric group reads as -1, no group.
            s.senderGroup = ok ? g : -1;
        } else if (key == QLatin1String("sender.name"))
            s.senderName = value;
        else if (key == QLatin1String("offset") || key == QLatin1String("feed")) {
            QPointF offset;
            QString name;
            // Lines without a name are dropped, and a name seen again replaces its earlier offset.
            if (!splitOffset(value, offset, name) || name.isEmpty())
                continue;
            (key == QLatin1String("offset") ? s.formOffsets : s.feedOffsets).insert(name, offset);
        }
    }
    return s;
}

store::WriteResult writePostcardSettings(const QString &path, const PostcardSettings &s)
{
    QStringList lines;
    lines << QStringLiteral("form=") + s.formKey << QStringLiteral("font=") + s.fontFamily
          << QStringLiteral("kanji.vertical=") + QLatin1String(s.kanjiVertical ? "1" : "0")
          << QStringLiteral("kanji.horizontal=") + QLatin1String(s.kanjiHorizontal ? "1" : "0")
          << QStringLiteral("sender=") + QLatin1String(s.printSender ? "1" : "0")
          << QStringLiteral("sender.group=") + QString::number(s.senderGroup)
          << QStringLiteral("sender.name=") + s.senderName;
    // QMap iterates in key order, so offset lines are written sorted by form key and feed lines by
    // printer name.
    for (auto it = s.formOffsets.cbegin(); it != s.formOffsets.cend(); ++it)
        lines << QStringLiteral("offset=") + number(it->x()) + u',' + number(it->y()) + u',' + it.key();
    for (auto it = s.feedOffsets.cbegin(); it != s.feedOffsets.cend(); ++it)
        lines << QStringLiteral("feed=") + number(it->x()) + u',' + number(it->y()) + u',' + it.key();
    return store::writeTextLines(path, lines, store::Lossy::Allow);
}

QString rememberedPrinterName(const QString &exchangeFolder)
{
    return readPrinterChoice(exchangeFolder + QStringLiteral("/qzprttivr"));
}

QString findEntryPath(const QString &dataRoot, int group, const QString &name)
{
    // A negative group, such as resolveGroup's -1, or an empty name returns an empty path without
    // reading the folder.
    if (group < 0 || name.isEmpty())
        return {};
    const QString folder = store::GroupFolderPath(dataRoot, group);
    // The first entry whose name part matches, in ListGroupFolder order; the mark is not compared.
    for (const QString &entry : store::ListGroupFolder(folder))
        if (store::namePart(entry) == name)
            return folder + u'/' + entry;
    return {};
}

} // namespace print
