#pragma once
// What the address printer keeps between runs, in its own file of the exchange folder
// ("atena.ini", code page 932, CR LF; tiv13.ini is left to its 42 lines): the form, the font, the
// kanji numeral choice, the sender, the per-form offset and the per-printer feed correction.
#include "store/textfile.h"

#include <QMap>
#include <QPointF>
#include <QString>

namespace print {

struct PostcardSettings
{
    QString formKey = QStringLiteral("hagaki");
    QString fontFamily;           // empty: the default font
    bool kanjiVertical = true;    // digits as kanji numerals on vertical forms
    bool kanjiHorizontal = false; // and on the Western envelope
    bool printSender = false;
    int senderGroup = -1;               // the sender's group (GroupFolder number)
    QString senderName;                 // the sender entry's name part (without its mark)
    QMap<QString, QPointF> formOffsets; // form key -> mm (x right, y down)
    QMap<QString, QPointF> feedOffsets; // printer name -> mm

    bool operator==(const PostcardSettings &) const = default;
};

QString PostcardSettingsPath(const QString &exchangeFolder);
PostcardSettings readPostcardSettings(const QString &path);
store::WriteResult writePostcardSettings(const QString &path, const PostcardSettings &settings);

// The printer the printer dialog remembers for the address book (line 1 of "qzprttivr" up to the
// first comma), empty when there is none: the feed correction belongs to it.
QString rememberedPrinterName(const QString &exchangeFolder);

// The record file of the entry named `name` (its name part, with either mark) in a group, or an
// empty string when there is none.
QString findEntryPath(const QString &dataRoot, int group, const QString &name);

} // namespace print
