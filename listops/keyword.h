#pragma once
// The keyword rule shared by the search box and the conditional check, and the texts each of
// them looks in.
//
// A keyword has two halves: with a half-width blank in it, the text before the first blank and
// the text after it; without one, the whole keyword twice. Each half is looked for in eight
// forms made from the half as typed (as typed, half-width, full-width, lower case, upper case,
// proper case, katakana to hiragana, hiragana to katakana), compared exactly. So "abc" finds
// abc, ABC, Abc and ａｂｃ, but not ＡＢＣ: mixed forms are never folded.
#include "store/recordlayout.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace listops {

// The ideographic spaces of a typed keyword turned into half-width blanks; the search box and
// the condition box show this text after a run.
QString normalizeKeyword(const QString &typed);

// The eight forms of one half, in the order above (duplicates kept).
QStringList keywordForms(const QString &half);

// A keyword prepared once for many searched texts: the halves and their forms, duplicates
// dropped.
class KeywordMatcher
{
public:
    explicit KeywordMatcher(const QString &keyword);
    // True when both halves are found in the searched text. An empty half is found in every
    // non-empty searched text and in no empty one.
    bool matches(QStringView searched) const;

    // Both halves are empty: the keyword is empty or a single blank.
    bool bothHalvesEmpty() const { return halves_[0].isEmpty() && halves_[1].isEmpty(); }

private:
    bool found(int half, QStringView searched) const;
    std::array<QString, 2> halves_;
    std::array<QStringList, 2> forms_;
};

// KeywordMatch(keyword, searched): whether both halves of the keyword occur in the searched
// text. For many texts with one keyword, build a KeywordMatcher once instead.
bool KeywordMatch(const QString &keyword, QStringView searched);

// The text the search box looks in: the file name followed by the file's whole text, with every
// half-width blank, every ideographic space, then every CR LF pair and every remaining CR
// removed (all lines run together; a lone LF stays).
QString entrySearchText(QStringView fileName, QStringView content);

// The fields the conditional check can look in, by position of its field list.
inline constexpr int kCheckFieldCount = store::kCheckFieldCount;

// The text the conditional check looks in for field list position `position` (0 to 21), from
// the entry's file name and the file's whole text. Position 0 is the file name and the whole
// text without blanks, line breaks kept; the others are lines of the blank-free text split at
// CR LF (a line the file does not have is empty), escaped commas left as they stand.
QString checkSearchText(int position, QStringView fileName, QStringView content);
// The same from the file's bytes (code page 932), decoding only as much as the position needs.
QString checkSearchTextOfBytes(int position, QStringView fileName, QByteArrayView bytes);

} // namespace listops
