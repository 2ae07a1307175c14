/*
 * Tests postcard and envelope address printing: the table of forms, layoutCard's placement of the
 * postal code, address, names, honorifics and sender in millimetres, the text preparation that
 * turns house numbers into kanji numerals and picks column breaks, vertical glyph shaping, the
 * settings file, and the command line that prints marked or named entries. Layouts are checked two
 * ways: through the columns and notes of the CardLayout that layoutCard returns, and by drawing
 * the card into a RecordingPrinter and measuring the recorded glyphs with outlines from the
 * default font file. The command-line tests run against a temporary data folder built by
 * DataFolder.
 */
#include "print/addresslayout.h"
#include "print/postcardforms.h"
#include "print/postcardjob.h"
#include "print/postcardsettings.h"
#include "print/testing/recordingprinter.h"
#include "print/textshaper.h"
#include "store/datafolder.h"
#include "store/record.h"
#include "store/recordnames.h"
#include "tests/support/tempdir.h"

#include <QPainterPath>
#include <QRawFont>

#include <QFile>

#include <gtest/gtest.h>

using namespace print;
using print::testing::RecordedItem;
using print::testing::RecordingPrinter;
using Role = LaidColumn::Role;

namespace {

// outlineBox loads glyph outlines from this file, so its boxes fit only items drawn with the
// default font.
const QString kIpaMincho = QString::fromLatin1(kDefaultPostcardFontFile);

// Builds a record with only the six address fields set; honorifics keep the record's defaults.
store::AddressRecord person(const QString &postal, const QString &address1, const QString &address2,
                            const QString &name1, const QString &name2 = {}, const QString &company = {})
{
    store::AddressRecord r;
    r[store::PostalCode] = postal;
    r[store::Address1] = address1;
    r[store::Address2] = address2;
    r[store::Name1] = name1;
    r[store::Name2] = name2;
    r[store::Company] = company;
    return r;
}

// The usual recipient: a hyphenated seven-digit code, a short address that fits one column, and
// two names.
store::AddressRecord recipient()
{
    return person(QStringLiteral("123-4567"), QStringLiteral("東京都千代田区千代田1-1"),
                  QStringLiteral("千代田ハイツ203号"), QStringLiteral("山田　太郎"), QStringLiteral("花子"));
}

// The usual sender: a single name and a long building line.
store::AddressRecord sender()
{
    return person(QStringLiteral("765-4321"), QStringLiteral("大阪府大阪市北区梅田三丁目2-15"),
                  QStringLiteral("梅田グランドタワー東館1502号室"), QStringLiteral("佐藤　一郎"));
}

// The outline of a recorded glyph on the page, measured with a font loaded here from its file.
// (The outline of a large copy, scaled: boxes at a few pixels per em come rounded to pixels.)
QRectF outlineBox(quint32 glyph, double size, QPointF at)
{
    // Loaded once at 500 px without hinting; the static keeps the font for the whole test run.
    static const QRawFont raw(kIpaMincho, 500, QFont::PreferNoHinting);
    const QRectF box = raw.pathForGlyph(glyph).boundingRect();
    // Scales font pixels to millimetres: at size 4 a box 250 px wide becomes 250 × 4 / 500 = 2 mm
    // wide, then it is moved to the glyph's recorded position.
    const double k = size / 500;
    return QRectF(box.x() * k, box.y() * k, box.width() * k, box.height() * k).translated(at);
}
// The page box of glyph i of a recorded item, from the item's size and that glyph's position.
QRectF glyphBox(const RecordedItem &item, int i)
{
    return outlineBox(item.glyphs[i], item.size, item.positions[i]);
}

// Only glyph-run items, in drawing order, leaving out page breaks and other kinds.
QVector<RecordedItem> glyphItems(const RecordingPrinter &p)
{
    QVector<RecordedItem> out;
    for (const auto &it : p.items)
        if (it.kind == RecordedItem::Kind::Glyphs)
            out.push_back(it);
    return out;
}

// Runs a whole card through a RecordingPrinter with the form's page setup and returns the
// recording.
RecordingPrinter printed(const store::AddressRecord &r, const store::AddressRecord *s, const PostcardOptions &o)
{
    RecordingPrinter p;
    p.beginDocument(postcardPageSetup(o.form));
    drawCard(layoutCard(r, s, o), p);
    p.endDocument();
    return p;
}

// The first glyph id of ch shaped with the default family, vertical or horizontal; 0 when shaping
// yields no glyph.
quint32 glyphOf(const QString &ch, bool vertical)
{
    const ShapedText s = TextShaper::forFamily({})->shape(ch, vertical);
    return s.glyphs.value(0);
}

} // namespace

// Each row gives a form's paper size in millimetres, orientation, writing direction and whether
// recipient and sender postal boxes exist.
TEST(PostcardForms, TableHoldsThePublishedSizesAndBoxes)
{
    struct Row
    {
        const char *key;
        double w, h;
        bool landscape, vertical;
        bool boxes, senderBoxes;
    };
    const Row rows[] = {
        {"hagaki", 100, 148, false, true, true, true},     {"naga3", 120, 235, false, true, true, false},
        {"naga4", 90, 205, false, true, true, false},      {"kaku2", 240, 332, false, true, true, false},
        {"younaga3", 120, 235, true, false, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.key);
        const auto form = postcardFormFromKey(QString::fromLatin1(row.key));
        ASSERT_TRUE(form);
        const PostcardFormSpec &spec = postcardFormSpec(*form);
        EXPECT_EQ(spec.paperMm, QSizeF(row.w, row.h));
        EXPECT_EQ(spec.landscape, row.landscape);
        EXPECT_EQ(spec.vertical, row.vertical);
        EXPECT_EQ(bool(spec.recipientBoxes), row.boxes);
        EXPECT_EQ(bool(spec.senderBoxes), row.senderBoxes);
        if (spec.recipientBoxes) {
            // 12 mm from the top, the last box's right edge 8 mm from the right edge.
            EXPECT_DOUBLE_EQ(spec.recipientBoxes->front().top(), 12.0);
            EXPECT_NEAR(row.w - spec.recipientBoxes->back().right(), 8.0, 0.11);
        }
        // Every area on the page.
        const QRectF page(QPointF(0, 0), spec.pageMm());
        EXPECT_TRUE(page.contains(spec.addressArea) && page.contains(spec.nameArea) && page.contains(spec.senderArea));
    }
    // The postcard's recipient boxes: 5.7 x 8 mm, 1.3 mm apart, 1.9 mm between the groups,
    // 1.1 mm apart after it; the first 44.3 mm from the left, the last ending 8.0 mm from the right.
    const auto &hagaki = *postcardFormSpec(PostcardForm::Hagaki).recipientBoxes;
    // Box lefts step by 5.7 + 1.3 = 7.0, then 5.7 + 1.9 = 7.6 after the third box, then 5.7 + 1.1
    // = 6.8; the last ends at 86.3 + 5.7 = 92.0, leaving 100 − 92 = 8 mm on the right.
    EXPECT_EQ(hagaki[0].size(), QSizeF(5.7, 8.0));
    const double lefts[] = {44.3, 51.3, 58.3, 65.9, 72.7, 79.5, 86.3};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(hagaki[size_t(i)].left(), lefts[i], 0.01) << i;
    EXPECT_NEAR(hagaki[6].right(), 92.0, 0.01);
    // An unknown key gives an empty result.
    EXPECT_FALSE(postcardFormFromKey(u"nenga"));
}

// For every form with boxes, and again with a 1.5, -0.75 mm form offset, the centre of each
// digit's outline must lie within 0.3 mm of its box centre shifted by the offset.
TEST(PostcardLayout, PostalDigitsAreCentredInEveryBox)
{
    const store::AddressRecord s = sender();
    for (int f = 0; f < kPostcardFormCount; ++f) {
        const PostcardFormSpec &spec = postcardFormSpec(PostcardForm(f));
        if (!spec.recipientBoxes)
            continue;
        for (QPointF offset : {QPointF(0, 0), QPointF(1.5, -0.75)}) {
            SCOPED_TRACE(std::string(spec.key) + " offset " + std::to_string(offset.x()));
            PostcardOptions o;
            o.form = spec.form;
            o.formOffsetMm = offset;
            const CardLayout card = layoutCard(recipient(), &s, o);
            RecordingPrinter p;
            drawCard(card, p);
            // The first run is the recipient's digits, the sender's follow when the form has boxes.
            QVector<RecordedItem> runs = glyphItems(p);
            ASSERT_FALSE(runs.isEmpty());
            const RecordedItem digits = runs[0];
            ASSERT_EQ(digits.glyphs.size(), kPostalDigits);
            for (int i = 0; i < kPostalDigits; ++i) {
                const QPointF want = (*spec.recipientBoxes)[size_t(i)].center() + offset;
                const QPointF got = glyphBox(digits, i).center();
                EXPECT_NEAR(got.x(), want.x(), 0.3) << i;
                EXPECT_NEAR(got.y(), want.y(), 0.3) << i;
            }
            // The digits are the code's, in order.
            const ShapedText code = TextShaper::forFamily({})->shape(QStringLiteral("1234567"), false);
            EXPECT_EQ(digits.glyphs, code.glyphs);
            if (spec.senderBoxes) {
                const auto senderRuns = card.columnsOf(Role::SenderPostal);
                ASSERT_EQ(senderRuns.size(), kPostalDigits);
                // The recorded item of the sender's digits: runs are drawn in the layout's order.
                int index = 0;
                // Counts the runs with glyphs laid before the sender's postal run; this count is
                // used as the recorded item's index, on the basis that runs without glyphs record
                // nothing.
                for (const LaidRun &run : card.runs) {
                    if (run.role == Role::SenderPostal)
                        break;
                    index += run.run.glyphIndexes().isEmpty() ? 0 : 1;
                }
                // value gives an empty item when the index is past the end, so the size check
                // below fails instead of reading out of range.
                const RecordedItem sd = runs.value(index);
                ASSERT_EQ(sd.glyphs.size(), kPostalDigits);
                for (int i = 0; i < kPostalDigits; ++i) {
                    const QPointF want = (*spec.senderBoxes)[size_t(i)].center() + offset;
                    EXPECT_NEAR(glyphBox(sd, i).center().x(), want.x(), 0.3) << i;
                    EXPECT_NEAR(glyphBox(sd, i).center().y(), want.y(), 0.3) << i;
                }
            }
        }
    }
}

// Codes that reduce to seven digits, including full-width digits, the postal mark and a full-width
// hyphen, fill the boxes; six or eight digits, a letter or an empty code leave them empty with a
// note, while the address and name are still laid out.
TEST(PostcardLayout, BadPostalCodePrintsNoBoxesAndSaysSo)
{
    struct Row
    {
        const char *code;
        bool boxes;
        const char *note;
    };
    const Row rows[] = {
        {"〒１２３－４５６７", true, nullptr},
        {"1234567", true, nullptr},
        {"123-456", false, "郵便番号「123-456」が7桁の数字ではありません（郵便番号枠には何も印刷しません）"},
        {"123-45678", false, "郵便番号「123-45678」が7桁の数字ではありません（郵便番号枠には何も印刷しません）"},
        {"12a-4567", false, "郵便番号「12a-4567」が7桁の数字ではありません（郵便番号枠には何も印刷しません）"},
        {"", false, "郵便番号が空です（郵便番号枠には何も印刷しません）"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.code);
        store::AddressRecord r = recipient();
        r[store::PostalCode] = QString::fromUtf8(row.code);
        const CardLayout card = layoutCard(r, nullptr, PostcardOptions());
        EXPECT_EQ(card.columnsOf(Role::RecipientPostal).size(), row.boxes ? kPostalDigits : 0);
        if (row.note)
            EXPECT_TRUE(card.notes.contains(QString::fromUtf8(row.note))) << card.notes.join(u'|').toStdString();
        else
            EXPECT_TRUE(card.notes.isEmpty()) << card.notes.join(u'|').toStdString();
        // The rest of the card is still there.
        EXPECT_FALSE(card.columnsOf(Role::Address1).isEmpty());
        EXPECT_FALSE(card.columnsOf(Role::Name1).isEmpty());
    }
}

// In vertical mode turning marks take the font's vertical substitutes while kanji keep their
// glyphs, each character advances one em down, and x stays fixed; the last part checks that the
// card draws only the vertical forms.
TEST(PostcardShaping, VerticalFormsComeFromTheFont)
{
    const auto shaper = TextShaper::forFamily({});
    ASSERT_TRUE(shaper->isValid());
    // Marks that turn in vertical writing take other glyphs; kanji keep theirs.
    for (const char *ch : {"ー", "「", "」", "。", "、", "（"}) {
        SCOPED_TRACE(ch);
        EXPECT_NE(glyphOf(QString::fromUtf8(ch), true), glyphOf(QString::fromUtf8(ch), false));
    }
    EXPECT_EQ(glyphOf(QStringLiteral("東"), true), glyphOf(QStringLiteral("東"), false));
    // Vertical text advances downward by one em per character and stays in its column.
    const ShapedText s = shaper->shape(QStringLiteral("東京「ー」"), true);
    ASSERT_EQ(s.glyphs.size(), 5);
    for (int i = 1; i < 5; ++i) {
        // Positions are in font units, so one em per character is upem, within one unit.
        EXPECT_NEAR(s.positions[i].y() - s.positions[i - 1].y(), s.upem, 1);
        EXPECT_NEAR(s.positions[i].x(), s.positions[0].x(), 1);
    }
    // On the card: the dash between block numbers and the brackets of an address are drawn with
    // the vertical glyphs.
    store::AddressRecord r = recipient();
    r[store::Address1] = QStringLiteral("東京都港区芝公園4-2「東京タワー」");
    // The drawn ids must include each mark's vertical glyph and never its horizontal one.
    const RecordingPrinter p = printed(r, nullptr, PostcardOptions());
    QVector<quint32> drawn;
    for (const auto &it : glyphItems(p))
        drawn += it.glyphs;
    for (const char *ch : {"ー", "「", "」"}) {
        SCOPED_TRACE(ch);
        EXPECT_TRUE(drawn.contains(glyphOf(QString::fromUtf8(ch), true)));
        EXPECT_FALSE(drawn.contains(glyphOf(QString::fromUtf8(ch), false)));
    }
}

// Each row gives an input, whether kanji numerals are on, and the expected text. Digits convert
// one by one, so 10 becomes 一〇; a hyphen between numbers becomes ー and any other hyphen the
// full-width －; ASCII letters and spaces become full width. With numerals off digits become
// full-width digits but the dash still becomes ー.
TEST(PostcardText, DigitsBecomeKanjiNumeralsAndDashesTheVerticalBar)
{
    struct Row
    {
        const char *in;
        bool kanji;
        const char *out;
    };
    const Row rows[] = {
        {"千代田1-1", true, "千代田一ー一"},
        {"三丁目2−15", true, "三丁目二ー一五"}, // minus sign
        {"１２３－４５", true, "一二三ー四五"}, // full-width digits and hyphen
        {"10番地", true, "一〇番地"},
        {"2‐3‑4", true, "二ー三ー四"},                // Unicode hyphens
        {"コーポ-A 101", true, "コーポ－Ａ　一〇一"}, // a hyphen not between numbers stays one
        {"2-3", false, "２ー３"},
        {"B棟", false, "Ｂ棟"},
        {"ビル-5F", true, "ビル－五Ｆ"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(prepareVerticalText(QString::fromUtf8(row.in), row.kanji).text, QString::fromUtf8(row.out));
    }
    // Numerals are on by default for the vertical forms checked here and off for the western
    // envelope.
    EXPECT_TRUE(defaultKanjiNumerals(PostcardForm::Hagaki));
    EXPECT_TRUE(defaultKanjiNumerals(PostcardForm::Kaku2));
    EXPECT_FALSE(defaultKanjiNumerals(PostcardForm::YouNaga3));
    // The card carries the numerals.
    const CardLayout card = layoutCard(recipient(), nullptr, PostcardOptions());
    EXPECT_EQ(card.columnsOf(Role::Address1).value(0).text, QStringLiteral("東京都千代田区千代田一ー一"));
    EXPECT_EQ(card.columnsOf(Role::Address2).value(0).text, QStringLiteral("千代田ハイツ二〇三号"));
    // House numbers only: a name or a company keeps its own digits, set upright.
    store::AddressRecord named = recipient();
    named[store::Name1] = QStringLiteral("山田3太郎");
    named[store::Company] = QStringLiteral("第2営業部");
    const CardLayout namedCard = layoutCard(named, nullptr, PostcardOptions());
    EXPECT_EQ(namedCard.columnsOf(Role::Name1).value(0).text, QStringLiteral("山田３太郎"));
    EXPECT_EQ(namedCard.columnsOf(Role::Company).value(0).text, QStringLiteral("第２営業部"));
}

// For two names on three forms, the two vertical 様 glyphs must sit at the same height with the
// second name's more than 5 mm to the left, and the two name columns must end level at the same
// size.
TEST(PostcardLayout, TwoNamesHaveTheirHonorificsLevel)
{
    for (const auto &[form, names] : {std::pair{PostcardForm::Hagaki, std::pair{"山田　太郎", "花子"}},
                                      std::pair{PostcardForm::Naga3, std::pair{"鈴木　一", "あかね"}},
                                      std::pair{PostcardForm::Kaku2, std::pair{"林　京子", "渡辺　健太郎"}}}) {
        SCOPED_TRACE(postcardFormSpec(form).key);
        store::AddressRecord r = recipient();
        r[store::Name1] = QString::fromUtf8(names.first);
        r[store::Name2] = QString::fromUtf8(names.second);
        PostcardOptions o;
        o.form = form;
        const RecordingPrinter p = printed(r, nullptr, o);
        // Every drawn 様 glyph: one per name, side by side at the same height.
        const quint32 sama = glyphOf(QStringLiteral("様"), true);
        QVector<QPointF> at;
        for (const auto &it : glyphItems(p))
            for (int i = 0; i < it.glyphs.size(); ++i)
                if (it.glyphs[i] == sama)
                    at.push_back(it.positions[i]);
        ASSERT_EQ(at.size(), 2);
        EXPECT_NEAR(at[0].y(), at[1].y(), 0.01);
        EXPECT_GT(at[0].x() - at[1].x(), 5.0); // the second name to the left of the first
        // The names end level too, so the given names line up.
        const CardLayout card = layoutCard(r, nullptr, o);
        const LaidColumn n1 = card.columnsOf(Role::Name1).value(0), n2 = card.columnsOf(Role::Name2).value(0);
        EXPECT_NEAR(n1.rect.bottom(), n2.rect.bottom(), 0.01);
        EXPECT_NEAR(n1.sizeMm, n2.sizeMm, 1e-9);
        // The name is the largest text on the card and stands left of the address.
        EXPECT_GT(n1.sizeMm, card.columnsOf(Role::Address1).value(0).sizeMm);
        for (const LaidColumn &a : card.columnsOf(Role::Address2))
            EXPECT_LT(n1.rect.right(), a.rect.left());
    }
}

TEST(PostcardLayout, LongAddressBreaksOntoASecondColumnOutsideNumbers)
{
    // Forty characters as set, with block numbers where an even split would cut them.
    store::AddressRecord r = recipient();
    r[store::Address1] = QStringLiteral("北海道札幌市中央区北一条西二丁目12-345札幌中央グランドマンション南棟10階");
    r[store::Address2].clear();
    // The prepared text is what the columns hold, so its length and its number flags define the
    // valid cut points.
    const PreparedText prepared = prepareVerticalText(r[store::Address1], true);
    ASSERT_EQ(prepared.text.size(), 40);
    for (PostcardForm form : {PostcardForm::Hagaki, PostcardForm::Naga4}) {
        SCOPED_TRACE(postcardFormSpec(form).key);
        PostcardOptions o;
        o.form = form;
        const CardLayout card = layoutCard(r, nullptr, o);
        const auto cols = card.columnsOf(Role::Address1);
        // The two columns together must reproduce the prepared text with no character lost or
        // added.
        ASSERT_EQ(cols.size(), 2);
        EXPECT_EQ(cols[0].text + cols[1].text, prepared.text);
        // cut is the index of the second column's first character; the characters on both sides of
        // it must not both belong to a number.
        const int cut = int(cols[0].text.size());
        EXPECT_FALSE(prepared.number[cut - 1] && prepared.number[cut]) << cols[0].text.toStdString();
        EXPECT_TRUE(breakPreferred(prepared, cut)) << cols[0].text.toStdString();
        // Right to left, the second one set a little lower, both inside the address area.
        const PostcardFormSpec &spec = postcardFormSpec(form);
        EXPECT_LT(cols[1].rect.right(), cols[0].rect.left());
        EXPECT_GT(cols[1].rect.top(), cols[0].rect.top());
        // The ±0.01 mm margin absorbs rounding at the area's edges.
        for (const LaidColumn &c : cols)
            EXPECT_TRUE(spec.addressArea.adjusted(-0.01, -0.01, 0.01, 0.01).contains(c.rect));
        EXPECT_NEAR(cols[0].sizeMm, cols[1].sizeMm, 1e-9);
    }
    // A short address stays in one column at the largest size.
    const CardLayout card = layoutCard(recipient(), nullptr, PostcardOptions());
    EXPECT_EQ(card.columnsOf(Role::Address1).size(), 1);
    EXPECT_DOUBLE_EQ(card.columnsOf(Role::Address1)[0].sizeMm, postcardFormSpec(PostcardForm::Hagaki).addressMaxMm);
}

// A break at index at ends one column before character at; every position between two number
// characters is refused.
TEST(PostcardText, BreaksNeverSplitANumber)
{
    const PreparedText t = prepareVerticalText(QStringLiteral("中央区銀座4-12-15 ビル"), true);
    // "中央区銀座四ー一二ー一五　ビル"
    for (int at = 1; at < t.text.size(); ++at) {
        const bool inside = t.number[at - 1] && t.number[at];
        if (inside) {
            EXPECT_FALSE(breakAllowed(t, at)) << at;
        }
    }
    EXPECT_TRUE(breakPreferred(t, 3));  // after 区
    EXPECT_FALSE(breakAllowed(t, 7));   // between 四ー
    EXPECT_TRUE(breakPreferred(t, 12)); // at the blank
}

// A long sender is laid on every form; each glyph of the sender's address and name, and its postal
// text on forms without sender boxes, must have its outline inside senderArea.
TEST(PostcardLayout, SenderBlockStaysInItsArea)
{
    store::AddressRecord s = sender();
    s[store::Address1] = QStringLiteral("神奈川県足柄下郡箱根町仙石原1234-56");
    s[store::Address2] = QStringLiteral("箱根仙石原レジデンス別館305号室");
    for (int f = 0; f < kPostcardFormCount; ++f) {
        const PostcardFormSpec &spec = postcardFormSpec(PostcardForm(f));
        SCOPED_TRACE(spec.key);
        PostcardOptions o;
        o.form = spec.form;
        const CardLayout card = layoutCard(recipient(), &s, o);
        int glyphs = 0;
        for (const LaidRun &run : card.runs) {
            // Postal digits that go into sender boxes are checked by the centring test, so they
            // are skipped here.
            if (run.role != Role::SenderAddress && run.role != Role::SenderName &&
                !(run.role == Role::SenderPostal && !spec.senderBoxes))
                continue;
            for (int i = 0; i < run.run.glyphIndexes().size(); ++i) {
                const QRectF box =
                    outlineBox(run.run.glyphIndexes()[i], run.run.rawFont().pixelSize(), run.run.positions()[i]);
                if (box.isEmpty())
                    continue; // a blank
                EXPECT_TRUE(spec.senderArea.contains(box))
                    << int(run.role) << " glyph " << i << " at " << box.left() << "," << box.top() << " " << box.right()
                    << "," << box.bottom();
                ++glyphs;
            }
        }
        // More than 30 checked glyphs shows the block was laid out and not dropped.
        EXPECT_GT(glyphs, 30);
        // Smaller than the recipient's address, and the whole sender is there.
        EXPECT_LT(card.columnsOf(Role::SenderAddress).value(0).sizeMm, card.columnsOf(Role::Address1).value(0).sizeMm);
        EXPECT_EQ(card.columnsOf(Role::SenderName).size(), 1);
        EXPECT_FALSE(card.notes.contains(QStringLiteral("差出人が長すぎて枠に収まりません")));
    }
}

// Empty names give a note and no honorific column but leave the address; an empty address gives a
// note but keeps one name column; a character the font lacks is collected in missingCharacters and
// named in a note.
TEST(PostcardLayout, EmptyFieldsAndMissingCharactersAreNamed)
{
    store::AddressRecord r = recipient();
    r[store::Name1].clear();
    r[store::Name2].clear();
    CardLayout card = layoutCard(r, nullptr, PostcardOptions());
    EXPECT_TRUE(card.notes.contains(QStringLiteral("氏名が空です")));
    EXPECT_FALSE(card.columnsOf(Role::Address1).isEmpty());
    EXPECT_TRUE(card.columnsOf(Role::Honorific1).isEmpty()); // no honorific without a name

    r = recipient();
    r[store::Address1].clear();
    r[store::Address2].clear();
    card = layoutCard(r, nullptr, PostcardOptions());
    EXPECT_TRUE(card.notes.contains(QStringLiteral("住所が空です")));
    EXPECT_EQ(card.columnsOf(Role::Name1).size(), 1);

    // 𠮷 (outside JIS X 0208) is not in IPA明朝.
    r = recipient();
    // 𠮷 is one character stored as a surrogate pair; missingCharacters must hold it once, whole.
    r[store::Name1] = QStringLiteral("𠮷田　一郎");
    card = layoutCard(r, nullptr, PostcardOptions());
    EXPECT_EQ(card.missingCharacters, QStringLiteral("𠮷"));
    EXPECT_TRUE(card.notes.contains(QStringLiteral("フォントにない文字は印刷されません：𠮷")));
}

// On the landscape western envelope with numerals off the text runs across: the postal code is one
// column with the mark and ASCII hyphen, the address keeps its digits, the two honorifics share a
// left edge with the second lower, and every column stays on the 235 × 120 page.
TEST(PostcardLayout, WesternEnvelopeSetsLinesAcross)
{
    PostcardOptions o;
    o.form = PostcardForm::YouNaga3;
    o.kanjiNumerals = false;
    const store::AddressRecord s = sender();
    const RecordingPrinter p = printed(recipient(), &s, o);
    // Landscape turns the 120 × 235 paper, so the printable size is 235 wide.
    EXPECT_EQ(p.printableSize(), QSizeF(235, 120));
    const CardLayout card = layoutCard(recipient(), &s, o);
    const auto postal = card.columnsOf(Role::RecipientPostal);
    ASSERT_EQ(postal.size(), 1);
    EXPECT_EQ(postal[0].text, QStringLiteral("〒123-4567"));
    const LaidColumn a1 = card.columnsOf(Role::Address1).value(0);
    EXPECT_EQ(a1.text, QStringLiteral("東京都千代田区千代田1-1"));
    EXPECT_GT(a1.rect.width(), a1.rect.height()); // across, not down
    const LaidColumn h1 = card.columnsOf(Role::Honorific1).value(0), h2 = card.columnsOf(Role::Honorific2).value(0);
    EXPECT_DOUBLE_EQ(h1.rect.left(), h2.rect.left());
    EXPECT_GT(h2.rect.top(), h1.rect.top());
    for (const LaidColumn &c : card.columns)
        EXPECT_TRUE(QRectF(0, 0, 235, 120).contains(c.rect)) << c.text.toStdString();
}

// Writes settings with every field set, including a feed key that contains a comma, reads them
// back equal, then checks the file's encoding, a missing file and damaged lines.
TEST(PostcardSettingsFile, RoundTripsAndToleratesDamage)
{
    testsupport::TempDir dir;
    PostcardSettings s;
    s.formKey = QStringLiteral("naga3");
    s.fontFamily = QStringLiteral("Noto Serif CJK JP");
    s.kanjiVertical = false;
    s.kanjiHorizontal = true;
    s.printSender = true;
    s.senderGroup = 7;
    s.senderName = QStringLiteral("佐藤　一郎");
    s.formOffsets.insert(QStringLiteral("hagaki"), QPointF(0.5, -1.25));
    s.feedOffsets.insert(QStringLiteral("Office, 2F"), QPointF(-0.3, 0.7));
    // dir.path of an empty name ends in a separator, chopped off to give the folder itself.
    const QString path = PostcardSettingsPath(dir.path(QString()).chopped(1));
    ASSERT_TRUE(writePostcardSettings(path, s).ok());
    EXPECT_EQ(readPostcardSettings(path), s);
    // Code page 932 with CR LF.
    const QByteArray bytes = dir.readBytes(QStringLiteral("atena.ini"));
    // The file is code page 932 text with CR LF line ends, checked through the encoded sender
    // line.
    EXPECT_TRUE(bytes.contains(testsupport::cp932(QStringLiteral("sender.name=佐藤　一郎\r\n"))));
    // A missing file gives all defaults.
    EXPECT_EQ(readPostcardSettings(dir.path(QStringLiteral("none.ini"))), PostcardSettings());
    // Damaged lines: a non-number offset, a feed with one field, a non-number group and a stray
    // word; the offsets stay empty and the group reads as -1.
    dir.writeLines(QStringLiteral("bad.ini"), {QStringLiteral("offset=x,1,hagaki"), QStringLiteral("feed=1"),
                                               QStringLiteral("sender.group=abc"), QStringLiteral("garbage")});
    const PostcardSettings bad = readPostcardSettings(dir.path(QStringLiteral("bad.ini")));
    EXPECT_TRUE(bad.formOffsets.isEmpty());
    EXPECT_TRUE(bad.feedOffsets.isEmpty());
    EXPECT_EQ(bad.senderGroup, -1);
}

namespace {

// A temporary data folder: group 0 holds three entries, two marked (■) and one unmarked (□), and
// group 3 holds the sender.
struct DataFolder
{
    testsupport::TempDir dir;
    DataFolder()
    {
        store::EnsureDataLayout(dir.root());
        add(0, QStringLiteral("■  山田　太郎"), recipient());
        add(0, QStringLiteral("□  鈴木　一"),
            person(QStringLiteral("1000001"), QStringLiteral("東京都千代田区千代田1"), {}, QStringLiteral("鈴木　一")));
        add(0, QStringLiteral("■  田中　花"),
            person(QStringLiteral("5300001"), QStringLiteral("大阪府大阪市北区梅田1-1"), {},
                   QStringLiteral("田中　花")));
        add(3, QStringLiteral("□  佐藤　一郎"), sender());
    }
    void add(int group, const QString &entry, const store::AddressRecord &r)
    {
        // An ASSERT here returns from add only; the failure is still recorded for the running
        // test.
        ASSERT_TRUE(store::WriteRecordFile(store::EntryPath(dir.root(), group, entry), r).ok());
    }
};

} // namespace

// Each row gives the words, whether parsing succeeds and the exact error text, empty on success.
// postcards takes a group, postcard a group then one or more names; --form and --pdf are required
// and --sender must be group/name.
TEST(PostcardCommandLine, ParsesBothForms)
{
    struct Row
    {
        QStringList words;
        bool ok;
        const char *error;
    };
    const QString pdf = QStringLiteral("out.pdf");
    const Row rows[] = {
        {{QStringLiteral("postcards"), QStringLiteral("友人"), QStringLiteral("--form"), QStringLiteral("naga3"),
          QStringLiteral("--pdf"), pdf},
         true,
         ""},
        {{QStringLiteral("postcard"), QStringLiteral("0"), QStringLiteral("山田　太郎"), QStringLiteral("鈴木　一"),
          QStringLiteral("--form"), QStringLiteral("hagaki"), QStringLiteral("--pdf"), pdf, QStringLiteral("--sender"),
          QStringLiteral("3/佐藤　一郎")},
         true,
         ""},
        {{QStringLiteral("postcards"), QStringLiteral("0"), QStringLiteral("--form"), QStringLiteral("a4"),
          QStringLiteral("--pdf"), pdf},
         false,
         "用紙 a4 はありません（hagaki|naga3|naga4|kaku2|younaga3）"},
        {{QStringLiteral("postcards"), QStringLiteral("0"), QStringLiteral("--pdf"), pdf},
         false,
         "--form を指定してください（hagaki|naga3|naga4|kaku2|younaga3）"},
        {{QStringLiteral("postcards"), QStringLiteral("0"), QStringLiteral("--form"), QStringLiteral("hagaki")},
         false,
         "--pdf を指定してください"},
        {{QStringLiteral("postcard"), QStringLiteral("0"), QStringLiteral("--form"), QStringLiteral("hagaki"),
          QStringLiteral("--pdf"), pdf},
         false,
         "氏名を指定してください"},
        {{QStringLiteral("postcards"), QStringLiteral("0"), QStringLiteral("x"), QStringLiteral("--form"),
          QStringLiteral("hagaki"), QStringLiteral("--pdf"), pdf},
         false,
         "余分な引数があります：x"},
        {{QStringLiteral("postcards"), QStringLiteral("0"), QStringLiteral("--form"), QStringLiteral("hagaki"),
          QStringLiteral("--pdf"), pdf, QStringLiteral("--sender"), QStringLiteral("佐藤")},
         false,
         "--sender は グループ/氏名 の形で指定してください"},
        {{QStringLiteral("postcards"), QStringLiteral("0"), QStringLiteral("--form")},
         false,
         "--form の値がありません"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.words.join(u' ').toStdString());
        QString error;
        const auto cmd = parsePostcardCommand(row.words, &error);
        EXPECT_EQ(bool(cmd), row.ok);
        EXPECT_EQ(error, QString::fromUtf8(row.error));
    }
    // Parses the single-card row again to check the fields it fills.
    QString error;
    const auto cmd = parsePostcardCommand(rows[1].words, &error);
    ASSERT_TRUE(cmd);
    EXPECT_TRUE(cmd->single);
    EXPECT_EQ(cmd->names, (QStringList{QStringLiteral("山田　太郎"), QStringLiteral("鈴木　一")}));
    EXPECT_EQ(cmd->form, PostcardForm::Hagaki);
    EXPECT_EQ(cmd->sender, QStringLiteral("3/佐藤　一郎"));
}

// Runs parsed commands against the temporary folder with a recording printer.
TEST(PostcardCommandLine, PrintsMarkedOrNamedEntriesOneCardEach)
{
    DataFolder data;
    const QString pdf = QStringLiteral("out.pdf");
    {
        // The marked entries of group 0, in list order, on 長形3号 with the sender.
        const auto cmd = parsePostcardCommand(
            {QStringLiteral("postcards"), QStringLiteral("0"), QStringLiteral("--form"), QStringLiteral("naga3"),
             QStringLiteral("--pdf"), pdf, QStringLiteral("--sender"), QStringLiteral("3/佐藤　一郎")},
            nullptr);
        ASSERT_TRUE(cmd);
        RecordingPrinter p;
        const PostcardCommandResult result = runPostcardCommand(*cmd, data.dir.root(), p);
        EXPECT_EQ(result.exitCode, 0) << result.message.toStdString();
        EXPECT_EQ(p.setup.paperMm, QSizeF(120, 235));
        EXPECT_FALSE(p.setup.landscape);
        // The two marked entries of group 0 print as two cards, so the page index is 1 after one
        // break.
        EXPECT_EQ(p.page, 1); // two cards: one page break
        EXPECT_TRUE(p.ended);
        EXPECT_TRUE(result.message.startsWith(QStringLiteral("2 枚を印刷しました")));
    }
    {
        const auto cmd =
            parsePostcardCommand({QStringLiteral("postcard"), QStringLiteral("0"), QStringLiteral("鈴木　一"),
                                  QStringLiteral("--form"), QStringLiteral("younaga3"), QStringLiteral("--pdf"), pdf},
                                 nullptr);
        RecordingPrinter p;
        const PostcardCommandResult result = runPostcardCommand(*cmd, data.dir.root(), p);
        EXPECT_EQ(result.exitCode, 0) << result.message.toStdString();
        EXPECT_TRUE(p.setup.landscape);
        EXPECT_EQ(p.printableSize(), QSizeF(235, 120));
        // One named entry gives one card, so the page index stays 0.
        EXPECT_EQ(p.page, 0);
    }
    struct Failure
    {
        QStringList words;
        const char *message;
    };
    // Each failure stops before any printing: exit code 1, the exact message and a printer never
    // begun. Group 3 holds only an unmarked entry.
    const Failure failures[] = {
        {{QStringLiteral("postcards"), QStringLiteral("3"), QStringLiteral("--form"), QStringLiteral("hagaki"),
          QStringLiteral("--pdf"), pdf},
         "グループ 3 にチェックON（■）のデータがありません"},
        {{QStringLiteral("postcards"), QStringLiteral("存在しない"), QStringLiteral("--form"), QStringLiteral("hagaki"),
          QStringLiteral("--pdf"), pdf},
         "グループ 存在しない がありません"},
        {{QStringLiteral("postcard"), QStringLiteral("0"), QStringLiteral("高橋"), QStringLiteral("--form"),
          QStringLiteral("hagaki"), QStringLiteral("--pdf"), pdf},
         "高橋 はグループ 0 にありません"},
        {{QStringLiteral("postcards"), QStringLiteral("0"), QStringLiteral("--form"), QStringLiteral("hagaki"),
          QStringLiteral("--pdf"), pdf, QStringLiteral("--sender"), QStringLiteral("3/高橋")},
         "差出人 3/高橋 が見つかりません"},
    };
    for (const Failure &f : failures) {
        SCOPED_TRACE(f.message);
        const auto cmd = parsePostcardCommand(f.words, nullptr);
        ASSERT_TRUE(cmd);
        RecordingPrinter p;
        const PostcardCommandResult result = runPostcardCommand(*cmd, data.dir.root(), p);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.message, QString::fromUtf8(f.message));
        EXPECT_FALSE(p.begun);
    }
}

// With no kusto file in the folder the built-in printer serves; a kusto file stops it only once it
// has the owner execute permission.
TEST(PostcardCommandLine, TheBuiltInPrinterServesOnlyWithoutTheFamilysProgram)
{
    testsupport::TempDir dir;
    const QString folder = dir.path(QString()).chopped(1);
    EXPECT_TRUE(builtInAddressPrinterServes(folder));
    // A file that cannot be run is not the program.
    dir.writeBytes(QStringLiteral("kusto"), "#!/bin/sh\n");
    EXPECT_TRUE(builtInAddressPrinterServes(folder));
    QFile kusto(folder + QStringLiteral("/kusto"));
    ASSERT_TRUE(kusto.setPermissions(kusto.permissions() | QFile::ExeOwner));
    EXPECT_FALSE(builtInAddressPrinterServes(folder));
}

// Skipped when the font is absent, which forFamily shows by falling back to another family name.
TEST(PostcardShaping, AnotherInstalledJapaneseFontIsUsedWhenChosen)
{
    const QString family = QStringLiteral("Noto Sans CJK JP");
    const auto noto = TextShaper::forFamily(family);
    if (noto->familyName() != family)
        GTEST_SKIP() << "Noto Sans CJK JP is not installed";
    const ShapedText v = noto->shape(QStringLiteral("ー"), true), h = noto->shape(QStringLiteral("ー"), false);
    // This font also has a distinct vertical form for ー.
    EXPECT_NE(v.glyphs.value(0), h.glyphs.value(0));
    PostcardOptions o;
    o.fontFamily = family;
    RecordingPrinter p;
    drawCard(layoutCard(recipient(), nullptr, o), p);
    // Every glyph item must record the chosen family.
    for (const auto &it : glyphItems(p))
        EXPECT_EQ(it.font, family);
    // A name the font database does not know falls back to the default font.
    EXPECT_EQ(TextShaper::forFamily(QStringLiteral("No Such Font 123"))->familyName(), TextShaper::defaultFamily());
}
