#pragma once
// The Japanese text forms several parts of the programs need: width, case and kana kind.
// They follow what the Japanese Windows locale does, pinned by a table test.
#include <QString>
#include <QStringView>

namespace store {

// ASCII U+0021..U+007E to U+FF01..U+FF5E (the backslash to "￥" U+FFE5), the blank to the
// ideographic space U+3000, half-width katakana and punctuation to full-width, a following
// voiced or semi-voiced sound mark joined to its kana (ｶﾞ to ガ).
QString toFullWidth(QStringView text);
// The reverse: full-width ASCII forms, the ideographic space, "￥" and full-width katakana to
// half-width; a voiced kana is split into kana and mark (ガ to ｶﾞ). Hiragana stay.
QString toHalfWidth(QStringView text);
QString toLowerCase(QStringView text);
QString toUpperCase(QStringView text);
// The first letter of every word upper case, the other letters lower case. Words are separated
// by blanks (either width) and the usual punctuation.
QString toProperCase(QStringView text);
// Full-width katakana ァ..ヶ, ヽ and ヾ to hiragana; everything else unchanged.
QString katakanaToHiragana(QStringView text);
// Hiragana ぁ..ゖ, ゝ and ゞ to katakana; everything else unchanged.
QString hiraganaToKatakana(QStringView text);

// The hyphens and dashes people type between numbers (block numbers, postal codes): the ASCII
// hyphen-minus, the Unicode hyphens and dashes, the hyphen bullet, minus, the full-width
// hyphen-minus, the half-width and full-width long vowel marks and the box-drawing lines some
// input methods give. Inline, for the libraries that use it without linking the store.
inline constexpr QStringView kDashes =
    u"-\u2010\u2011\u2012\u2013\u2014\u2015\u2043\u2212\uFF0D\uFF70\u30FC\u2500\u2501";
inline bool isDash(QChar c)
{
    return kDashes.contains(c);
}

// The leading decimal number of a text: blanks are skipped (also between the
// digits), an optional sign and digits with at most one decimal point are read, reading stops at
// the first other character; 0 when there is no digit. "10.5pt" gives 10.5, " 12" gives 12,
// "ab" gives 0. The value is the double nearest to the decimal read.
double numberOfText(QStringView text);
// The same, cut to a whole number (toward zero) and kept within the range of int.
int wholeNumberOfText(QStringView text);
// A whole number of a double kept within the range of int.
int saturatedInt(double value);

} // namespace store
