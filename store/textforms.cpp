/*
 * Converts Japanese text between widths, cases and kana kinds, and reads a leading number out of a
 * text. Half-width katakana become full-width through a table indexed from U+FF61. voicedOf works
 * out the voiced and semi-voiced forms from where Unicode places them. fullToHalfKana builds the
 * reverse map once, from that same table and voicedOf, so both directions agree kana for kana. The
 * number readers gather the characters first and parse them in one go with the C locale, and the
 * whole-number reader clamps the result to int.
 */
#include "store/textforms.h"

#include <QHash>
#include <QLocale>
#include <QVarLengthArray>

#include <cmath>
#include <limits>

namespace store {
namespace {

// Half-width katakana block U+FF61..U+FF9F and the full-width characters they stand for.
const char16_t kHalfKanaToFull[] = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ',
    u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ', u'ョ', u'ッ', // FF61-FF6F
    u'ー', u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ',
    u'ク', u'ケ', u'コ', u'サ', u'シ', u'ス', u'セ', u'ソ', // FF70-FF7F
    u'タ', u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ',
    u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', // FF80-FF8F
    u'ミ', u'ム', u'メ', u'モ', u'ヤ', u'ユ', u'ヨ', u'ラ',
    u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜', // FF90-FF9F
};
// The last two table entries: a mark that cannot join the kana before it becomes the stand-alone
// full-width ゛ or ゜.
constexpr char16_t kVoiced = 0xFF9E;     // ﾞ
constexpr char16_t kSemiVoiced = 0xFF9F; // ﾟ

// The range holds exactly the 63 table entries, so c - 0xFF61 is always a valid index (0..62) once
// this holds.
bool isHalfKana(char16_t c)
{
    return c >= 0xFF61 && c <= 0xFF9F;
}

// The kana a voiced (dakuten) or semi-voiced (handakuten) mark turns a full-width kana into.
char16_t voicedOf(char16_t kana, bool semi)
{
    // Only ハ ヒ フ ヘ ホ take the semi-voiced mark. In Unicode each of them is followed by its voiced
    // and then its semi-voiced form, so plain + 2 is the result: ハ U+30CF gives パ U+30D1. An
    // offset that is not a multiple of 3 is already voiced and gives 0.
    if (semi) {
        if (kana >= u'ハ' && kana <= u'ホ' && (kana - u'ハ') % 3 == 0)
            return char16_t(kana + 2);
        return 0;
    }
    // ヴ does not sit next to ウ, so it is the one case that cannot be found by adding to the code.
    if (kana == u'ウ')
        return u'ヴ';
    if ((kana >= u'カ' && kana <= u'ト') || (kana >= u'ハ' && kana <= u'ホ')) {
        // カ キ ク ケ コ ... each voiced form follows its plain kana, except the small ッ gap.
        if (kana >= u'ハ')
            return (kana - u'ハ') % 3 == 0 ? char16_t(kana + 1) : 0;
        // From カ U+30AB to チ U+30C1, plain kana sit at even offsets with their voiced forms one
        // after them: キ U+30AD gives ギ U+30AE. An odd offset is itself a voiced form and gives 0.
        if (kana <= u'チ')
            return (kana - u'カ') % 2 == 0 ? char16_t(kana + 1) : 0;
        // ツ テ ト: ッ(30C3) ツ(30C4) ヅ(30C5) テ(30C6) デ(30C7) ト(30C8) ド(30C9)
        if (kana == u'ツ' || kana == u'テ' || kana == u'ト')
            return char16_t(kana + 1);
        // Reached by ヂ, ッ, ヅ and デ: each is either already voiced or the small ッ, which takes no
        // mark.
        return 0;
    }
    return 0;
}

// Built once on first use. The first loop maps every table entry back to its half-width code,
// including the punctuation and the stand-alone marks. The second loop, from ｦ to ﾝ, adds each
// voiced form as two characters (ガ to ｶﾞ, ヴ from ｳ). Kana for which voicedOf gives 0, such as ー
// and ッ, get no extra entry.
const QHash<char16_t, QString> &fullToHalfKana()
{
    static const QHash<char16_t, QString> map = [] {
        QHash<char16_t, QString> m;
        for (char16_t h = 0xFF61; h <= 0xFF9F; ++h)
            m.insert(kHalfKanaToFull[h - 0xFF61], QString(QChar(h)));
        for (char16_t h = 0xFF66; h <= 0xFF9D; ++h) {
            const char16_t full = kHalfKanaToFull[h - 0xFF61];
            if (char16_t v = voicedOf(full, false))
                m.insert(v, QString(QChar(h)) + QChar(kVoiced));
            if (char16_t p = voicedOf(full, true))
                m.insert(p, QString(QChar(h)) + QChar(kSemiVoiced));
        }
        // Small kana without half-width forms of their own stay as they are (ヵ ヶ ヮ ヰ ヱ).
        return m;
    }();
    return map;
}

bool isWordSeparator(QChar c)
{
    // The apostrophe is left out so that a word like "o'neil" stays one word and becomes "O'neil",
    // not "O'Neil".
    return c.isSpace() || c == QChar(0x3000) || (c.isPunct() && c != QLatin1Char('\'')) || c.isSymbol();
}

} // namespace

QString toFullWidth(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Checked before the ASCII range: the backslash 0x5C lies inside 0x21..0x7E and would
        // otherwise become U+FF3C.
        if (c == u'\\') {
            out += QChar(0xFFE5);
        } else if (c >= 0x21 && c <= 0x7E) {
            // The full-width forms keep ASCII order at a fixed offset: 'A' 0x41 gives 0xFF21.
            out += QChar(char16_t(c - 0x21 + 0xFF01));
        } else if (c == u' ') {
            out += QChar(0x3000);
        } else if (isHalfKana(c)) {
            const char16_t full = kHalfKanaToFull[c - 0xFF61];
            // The next character is consumed only when the mark can join this kana. In "ｱﾞ" the ﾞ
            // stays and becomes ゛ on the next pass.
            if (i + 1 < text.size()) {
                const char16_t next = text[i + 1].unicode();
                if (next == kVoiced || next == kSemiVoiced) {
                    if (char16_t joined = voicedOf(full, next == kSemiVoiced)) {
                        out += QChar(joined);
                        ++i;
                        continue;
                    }
                }
            }
            out += QChar(full);
        } else if (c == 0x00A5) {
            out += QChar(0xFFE5);
        } else {
            out += QChar(c);
        }
    }
    return out;
}

QString toHalfWidth(QStringView text)
{
    const auto &kana = fullToHalfKana();
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // U+FF3C also maps to '\\' here, so a backslash made full-width (to U+FFE5) and narrowed
        // again comes back as '\\' either way.
        if (c >= 0xFF01 && c <= 0xFF5E) {
            out += QChar(char16_t(c - 0xFF01 + 0x21));
        } else if (c == 0x3000) {
            out += QLatin1Char(' ');
        } else if (c == 0xFFE5) {
            out += QLatin1Char('\\');
        } else if (auto it = kana.constFind(c); it != kana.constEnd()) {
            out += it.value();
        } else {
            out += ch;
        }
    }
    return out;
}

QString toLowerCase(QStringView text)
{
    return text.toString().toLower();
}
QString toUpperCase(QStringView text)
{
    return text.toString().toUpper();
}

// Any character that is not a separator ends the word start, letter or not. So "1st" keeps its
// lower-case "s", and kana, which have no case, still count as the word's first letter.
QString toProperCase(QStringView text)
{
    QString out = text.toString();
    bool wordStart = true;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (isWordSeparator(c)) {
            wordStart = true;
            continue;
        }
        if (c.isLetter()) {
            out[i] = wordStart ? c.toUpper() : c.toLower();
        }
        wordStart = false;
    }
    return out;
}

QString katakanaToHiragana(QStringView text)
{
    QString out = text.toString();
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // Katakana and hiragana lie 0x60 apart: ァ U+30A1 gives ぁ U+3041, and the range ends at ヶ
        // U+30F6, which gives ゖ U+3096.
        if ((u >= 0x30A1 && u <= 0x30F6) || u == 0x30FD || u == 0x30FE)
            c = QChar(char16_t(u - 0x60));
    }
    return out;
}

QString hiraganaToKatakana(QStringView text)
{
    QString out = text.toString();
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if ((u >= 0x3041 && u <= 0x3096) || u == 0x309D || u == 0x309E)
            c = QChar(char16_t(u + 0x60));
    }
    return out;
}

double numberOfText(QStringView text)
{
    // The characters of the number are gathered and parsed in one go, so "87.6" is the double
    // nearest to 87.6, not a sum of tenths.
    QVarLengthArray<char, 64> digits;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    // Only space and tab count as blanks; full-width digits and the ideographic space stop the
    // reading.
    while (i < n && isBlank(text[i]))
        ++i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        digits.append(char(text[i].unicode()));
        ++i;
    }
    bool point = false;
    bool any = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        // Blanks are skipped after the sign too, so "- 1 2" reads as -12.
        if (isBlank(c))
            continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.append(char(c.unicode()));
            any = true;
        } else if (c == QLatin1Char('.') && !point) {
            digits.append('.');
            point = true;
        } else {
            break;
        }
    }
    // A sign or a point with no digit, such as "-" or ".", gives 0.
    if (!any)
        return 0;
    bool ok = false;
    const double v = QLocale::c().toDouble(QString::fromLatin1(digits.constData(), digits.size()), &ok);
    // A text the parse rejects, or one that is not finite, gives 0 like a text with no digit.
    return ok && std::isfinite(v) ? v : 0;
}

int saturatedInt(double value)
{
    // Both bounds are exact in a double, so 3e9 gives INT_MAX and anything inside the range is cut
    // toward zero by the cast.
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(value);
}

int wholeNumberOfText(QStringView text)
{
    // Truncation happens before clamping: "-7.9" gives -7, and "5e20" never gets this far as a
    // whole because the 'e' stops reading at 5.
    return saturatedInt(std::trunc(numberOfText(text)));
}

} // namespace store
