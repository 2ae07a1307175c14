#pragma once
// The address side of a postcard or envelope, set as a careful person writes it: in vertical
// writing the recipient's address on the right below the postal code, the second address line
// as a further column set lower, the company before the name, the name large in the middle with
// its honorific (a second name beside it, the honorifics level), the sender small in the lower
// left; the postal code digit by digit in the printed boxes. Pure layout: the result is a list
// of glyph runs in millimetres, drawn through the Printer interface, so the preview and every
// back end show the same thing.
#include "print/postcardforms.h"
#include "store/record.h"

#include <QGlyphRun>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace print {

class Printer;
class TextShaper;

struct PostcardOptions
{
    PostcardForm form = PostcardForm::Hagaki;
    QString fontFamily;        // empty: the default (IPA明朝)
    bool kanjiNumerals = true; // digits as 一二三 in vertical writing
    QPointF formOffsetMm;      // the per-form correction
    QPointF feedOffsetMm;      // the per-printer correction
};

// The default of the kanji numeral option for a form: on for vertical writing.
bool defaultKanjiNumerals(PostcardForm form);

// Text prepared for vertical setting: digits as kanji numerals (when asked), a hyphen or dash
// between two numbers as "ー", half-width letters and digits as their full-width forms (upright).
// `number` marks the characters that belong to a number (digits, numerals and the dashes
// between them), which a column break never separates.
struct PreparedText
{
    QString text;
    QVector<bool> number;
};
PreparedText prepareVerticalText(const QString &text, bool kanjiNumerals);

// Where a column of `text` may break: never between two characters of a number, nor before a
// closing mark or after an opening one.
bool breakAllowed(const PreparedText &text, int at);
// A break after a place-name unit (都道府県市区町村郡), a block number (丁目, 番地, 番, 号), at a
// blank, or where a number ends and a building name begins.
bool breakPreferred(const PreparedText &text, int at);

// The postal code as seven ASCII digits, or nullopt when it is not seven digits (hyphens,
// blanks and "〒" are ignored; full-width digits count).
std::optional<QString> postalDigits(const QString &postalCode);

struct LaidColumn
{
    enum class Role {
        RecipientPostal,
        Address1,
        Address2,
        Company,
        Name1,
        Honorific1,
        Name2,
        Honorific2,
        SenderPostal,
        SenderAddress,
        SenderName
    };
    Role role;
    QString text;
    QRectF rect;       // the cells the text takes, in mm on the page
    double sizeMm = 0; // em size of the glyphs
};

struct LaidRun
{
    LaidColumn::Role role;
    QGlyphRun run;
};

struct CardLayout
{
    QVector<LaidColumn> columns;
    QVector<LaidRun> runs;
    // What the preview says about this card: empty fields, a postal code that cannot go into the
    // boxes, text that does not fit.
    QStringList notes;
    // Characters the font cannot show, each once.
    QString missingCharacters;

    QVector<LaidColumn> columnsOf(LaidColumn::Role role) const;
};

// Lays out one card. `sender` is left off when null.
CardLayout layoutCard(const store::AddressRecord &recipient, const store::AddressRecord *sender,
                      const PostcardOptions &options);
CardLayout layoutCard(const store::AddressRecord &recipient, const store::AddressRecord *sender,
                      const PostcardOptions &options, const TextShaper &shaper);

// Draws a laid-out card on the printer's current page.
void drawCard(const CardLayout &card, Printer &printer);

} // namespace print
