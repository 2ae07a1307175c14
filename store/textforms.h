#pragma once
// The Japanese text forms several parts of the programs need: width, case and kana kind.
// They follow what the Japanese Windows locale does, pinned by a table test.
#include <QString>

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

// The leading decimal number of a text: blanks are skipped, an optional sign and digits with
// at most one decimal point are read, reading stops at the first other character; 0 when there
// is no number. "10.5pt" gives 10.5, " 12" gives 12, "ab" gives 0.
double numberOfText(QStringView text);
// The same, cut to a whole number (toward zero) and kept within the range of int.
int wholeNumberOfText(QStringView text);

} // namespace store
