#include "listops/keyword.h"

#include "store/cp932.h"
#include "store/recordlayout.h"
#include "store/textforms.h"

#include <cstring>

#include <vector>

namespace listops {
namespace {

constexpr char16_t kBlank = u' ';
constexpr char16_t kIdeographicSpace = 0x3000;

bool isBlank(char16_t c)
{
    return c == kBlank || c == kIdeographicSpace;
}

// The blank-free text split at CR LF. A text that ends with CR LF has no empty line after it.
// The views live in one reused vector until the next call.
const std::vector<QStringView> &blankFreeLines(const QString &blankFree)
{
    thread_local std::vector<QStringView> lines;
    lines.clear();
    const QStringView all(blankFree);
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = all.indexOf(u"\r\n", start);
        if (at < 0) {
            if (start < all.size())
                lines.push_back(all.mid(start));
            return lines;
        }
        lines.push_back(all.mid(start, at - start));
        start = at + 2;
    }
}

} // namespace

QString normalizeKeyword(const QString &typed)
{
    QString out = typed;
    out.replace(QChar(kIdeographicSpace), QLatin1Char(' '));
    return out;
}

QStringList keywordForms(const QString &half)
{
    return {half,
            store::toHalfWidth(half),
            store::toFullWidth(half),
            store::toLowerCase(half),
            store::toUpperCase(half),
            store::toProperCase(half),
            store::katakanaToHiragana(half),
            store::hiraganaToKatakana(half)};
}

KeywordMatcher::KeywordMatcher(const QString &keyword)
{
    const qsizetype blank = keyword.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        halves_ = {keyword, keyword};
    } else {
        halves_ = {keyword.left(blank), keyword.mid(blank + 1)};
    }
    for (int h = 0; h < 2; ++h) {
        if (halves_[size_t(h)].isEmpty())
            continue;
        QStringList forms = keywordForms(halves_[size_t(h)]);
        forms.removeDuplicates();
        forms_[size_t(h)] = forms;
    }
}

bool KeywordMatcher::found(int half, QStringView searched) const
{
    if (halves_[size_t(half)].isEmpty())
        return !searched.isEmpty();
    for (const QString &form : forms_[size_t(half)])
        if (searched.indexOf(form, 0, Qt::CaseSensitive) >= 0)
            return true;
    return false;
}

bool KeywordMatcher::matches(QStringView searched) const
{
    if (!found(0, searched))
        return false;
    // Without a blank both halves are the same text: one look is enough.
    if (halves_[0] == halves_[1])
        return true;
    return found(1, searched);
}

bool KeywordMatch(const QString &keyword, QStringView searched)
{
    return KeywordMatcher(keyword).matches(searched);
}

QString entrySearchText(QStringView fileName, QStringView content)
{
    QString out;
    out.resize(fileName.size() + content.size());
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    qsizetype w = 0;
    // The removals run in their order: blanks first, so a blank between CR and LF still lets
    // the pair be taken out; then CR LF pairs, then the CRs left over.
    bool afterCr = false;
    auto put = [&](char16_t c) {
        if (isBlank(c))
            return;
        if (c == u'\r') {
            afterCr = true;
            return;
        }
        if (c == u'\n' && afterCr) {
            afterCr = false;
            return;
        }
        afterCr = false;
        dst[w++] = c;
    };
    for (const QChar c : fileName)
        put(c.unicode());
    for (const QChar c : content)
        put(c.unicode());
    out.truncate(w);
    return out;
}

namespace {

// The blank-free text of content written into out, stopping once `maxLines` lines are complete
// (CR LF pairs of the blank-free text end the lines; -1 reads everything).
int blankFreeInto(QString &out, QStringView content, int maxLines)
{
    const qsizetype base = out.size();
    out.resize(base + content.size());
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    qsizetype w = base;
    int lines = 0;
    for (const QChar ch : content) {
        const char16_t c = ch.unicode();
        if (isBlank(c))
            continue;
        if (c == u'\n' && w > base && dst[w - 1] == u'\r') {
            if (++lines == maxLines) {
                dst[w++] = c;
                break;
            }
        }
        dst[w++] = c;
    }
    out.truncate(w);
    return lines;
}

// The text of a check position from the blank-free text: its lines as the record layout
// places the fields.
QString fieldOfBlankFree(int position, const QString &blankFree)
{
    return store::checkFieldOfLines(position, blankFreeLines(blankFree));
}

} // namespace

QString checkSearchText(int position, QStringView fileName, QStringView content)
{
    QString blankFree;
    if (position == 0) {
        blankFreeInto(blankFree, fileName, -1);
        blankFreeInto(blankFree, content, -1);
        return blankFree;
    }
    if (position < 0 || position >= kCheckFieldCount)
        return QString();
    blankFreeInto(blankFree, content, store::checkFieldLastLine(position));
    return fieldOfBlankFree(position, blankFree);
}

QString checkSearchTextOfBytes(int position, QStringView fileName, QByteArrayView bytes)
{
    const int maxLines = store::checkFieldLastLine(position);
    if (position <= 0 || position >= kCheckFieldCount || maxLines < 0)
        return checkSearchText(position, fileName, store::decodeCp932(bytes));
    // Only the first lines are needed: decode up to the maxLines-th LF byte. An LF byte is
    // always a character of its own in code page 932 (never the second byte of a pair), so the
    // cut never splits a character. Lone LFs can make the cut too short: then read it all.
    qsizetype cut = 0;
    for (int found = 0; found < maxLines; ++found) {
        const void *lf = std::memchr(bytes.data() + cut, '\n', size_t(bytes.size() - cut));
        if (!lf) {
            cut = bytes.size();
            break;
        }
        cut = static_cast<const char *>(lf) - bytes.data() + 1;
    }
    // One buffer for every entry of a run: the check reads thousands of files in a row.
    thread_local QString blankFree;
    blankFree.truncate(0);
    if (blankFreeInto(blankFree, store::decodeCp932(bytes.first(cut)), maxLines) < maxLines && cut < bytes.size()) {
        blankFree.truncate(0);
        blankFreeInto(blankFree, store::decodeCp932(bytes), maxLines);
    }
    return fieldOfBlankFree(position, blankFree);
}

} // namespace listops
