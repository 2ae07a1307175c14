/*
 * Reads the packed postal table image in place and answers three kinds of query: the addresses of
 * a full code, the code of an address text, and a bounded search by partial code or words. open
 * validates every offset, index and the key order once and builds a per-city index; later reads
 * rely on that validation and use readLe on raw pointers into the image. Code lookups
 * binary-search the sorted entries by sortKeyOf, address lookups compare keys folded by
 * AppendAddressKey, and the word search scans a folded text built once under a once_flag.
 */
#include "links/postal/postaltable.h"

#include "links/postal/postalcode.h"

#include <QByteArrayView>
#include <QRegularExpression>
#include <QResource>

#include <algorithm>
#include <cstring>

namespace links::postal {

namespace {

// The header is 8 magic bytes plus five u32 fields; the record sizes follow the layout: prefecture
// 1+4+1, city 4+1+4+1, entry 4+2+4+1.
constexpr qsizetype kHeaderSize = 28;
constexpr qsizetype kPrefSize = 6;
constexpr qsizetype kCitySize = 10;
constexpr qsizetype kEntrySize = 11;

// Builds the value byte by byte, least significant first, so it reads unaligned records correctly
// on any host byte order.
template <typename T> T readLe(const char *p)
{
    T v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v |= T(quint8(p[i])) << (8 * i);
    return v;
}

// Entries sort by code, a block before the codes of its prefix.
quint64 sortKeyOf(quint32 key)
{
    // Doubling the code and adding 1 for a plain entry puts a block first: block 1000000 →
    // 2000000, code 1000000 → 2000001, code 1000001 → 2000003.
    return (quint64(key & ~PostalTable::kBlockFlag) << 1) | ((key & PostalTable::kBlockFlag) ? 0 : 1);
}

QString sevenDigits(quint32 code)
{
    // Zero-padded to seven digits, so 60001 becomes "0060001".
    return QStringLiteral("%1").arg(code, 7, 10, QLatin1Char('0'));
}

const QByteArray kDistrict = QByteArrayLiteral("\xE9\x83\xA1"); // 郡

} // namespace

QString PostalAddress::displayText() const
{
    QString text = FormatPostalCode(code) + QStringLiteral("　") + address();
    if (!note.isEmpty())
        text += QStringLiteral("（") + note + QStringLiteral("）");
    return text;
}

std::unique_ptr<PostalTable> PostalTable::open(const QByteArray &image, QString *error)
{
    auto fail = [error](const char *why) {
        if (error)
            *error = QString::fromLatin1(why);
        return std::unique_ptr<PostalTable>();
    };
    // Each fail also writes the reason to error when one is given.
    if (image.size() < kHeaderSize || std::memcmp(image.constData(), kMagic, 8) != 0)
        return fail("not a postal code table");
    const char *p = image.constData();
    if (readLe<quint32>(p + 8) != kVersion)
        return fail("unknown table version");
    std::unique_ptr<PostalTable> t(new PostalTable);
    t->image_ = image;
    t->prefCount_ = readLe<quint32>(p + 12);
    t->cityCount_ = readLe<quint32>(p + 16);
    t->entryCount_ = readLe<quint32>(p + 20);
    t->poolSize_ = readLe<quint32>(p + 24);
    // The counts must account for every byte of the image; quint64 keeps the count-times-size
    // products from overflowing.
    const quint64 need = quint64(kHeaderSize) + quint64(t->prefCount_) * kPrefSize +
                         quint64(t->cityCount_) * kCitySize + quint64(t->entryCount_) * kEntrySize + t->poolSize_;
    // These limits match the index widths: a city stores its prefecture index in one byte, and an
    // entry stores its city index in two.
    if (need != quint64(image.size()) || t->prefCount_ > 255 || t->cityCount_ > 65535)
        return fail("table size does not match its header");
    t->prefs_ = p + kHeaderSize;
    t->cities_ = t->prefs_ + qsizetype(t->prefCount_) * kPrefSize;
    t->entries_ = t->cities_ + qsizetype(t->cityCount_) * kCitySize;
    t->pool_ = t->entries_ + qsizetype(t->entryCount_) * kEntrySize;

    // Every reference must stay inside the pool and every index inside its table, so a lookup
    // never reads outside the image; the entries must be in order for the binary search.
    auto inPool = [&t](quint32 off, quint8 len) { return quint64(off) + len <= t->poolSize_; };
    for (quint32 i = 0; i < t->prefCount_; ++i) {
        const char *r = t->prefs_ + qsizetype(i) * kPrefSize;
        if (!inPool(readLe<quint32>(r + 1), quint8(r[5])))
            return fail("prefecture outside the pool");
    }
    for (quint32 i = 0; i < t->cityCount_; ++i) {
        const char *r = t->cities_ + qsizetype(i) * kCitySize;
        // The prefecture index at byte 4 of a city record must name an existing prefecture.
        if (quint8(r[4]) >= t->prefCount_ || !inPool(readLe<quint32>(r + 5), quint8(r[9])))
            return fail("city outside its tables");
    }
    quint64 previous = 0;
    for (quint32 i = 0; i < t->entryCount_; ++i) {
        const Entry e = t->entry(i);
        if (e.city >= t->cityCount_ || !inPool(e.offset, e.length))
            return fail("entry outside its tables");
        const quint64 k = sortKeyOf(e.key);
        // Keys must not decrease in sortKeyOf order (equal keys are allowed, since several 町域
        // share a code), and the code part must fit in seven digits.
        if (k < previous || (e.key & ~kBlockFlag) > 9999999)
            return fail("entries out of order");
        previous = k;
    }
    // Entries by city, for the reverse lookup (a counting sort keeps code order within a city).
    t->cityStart_.assign(t->cityCount_ + 1, 0);
    // First counts each city's entries into cityStart_[c + 1]; the prefix sum below turns counts
    // {2, 0, 3} into starts {0, 2, 2, 5}.
    for (quint32 i = 0; i < t->entryCount_; ++i)
        ++t->cityStart_[t->entry(i).city + 1];
    for (quint32 c = 0; c < t->cityCount_; ++c)
        t->cityStart_[c + 1] += t->cityStart_[c];
    t->byCity_.resize(t->entryCount_);
    // next[c] is city c's next free slot in byCity_; filling in entry order keeps each city's
    // slice in code order.
    std::vector<quint32> next(t->cityStart_.begin(), t->cityStart_.end() - 1);
    for (quint32 i = 0; i < t->entryCount_; ++i)
        t->byCity_[next[t->entry(i).city]++] = i;
    return t;
}

const PostalTable *PostalTable::builtIn()
{
    // The static local is initialized once, even with concurrent first calls; a damaged image
    // leaves a null pointer that every later call returns.
    static const std::unique_ptr<PostalTable> table = [] {
        QResource resource(QStringLiteral(":/marbello/postal/jp-postal.bin"));
        // An uncompressed resource is handed out in place, without a copy.
        return open(resource.uncompressedData());
    }();
    return table.get();
}

PostalTable::Entry PostalTable::entry(qsizetype i) const
{
    const char *r = entries_ + i * kEntrySize;
    // Fields are read at offsets 0, 4, 6 and 10 of the 11-byte entry record.
    return Entry{readLe<quint32>(r), readLe<quint16>(r + 4), readLe<quint32>(r + 6), quint8(r[10])};
}

QByteArray PostalTable::poolBytes(quint32 offset, quint8 length) const
{
    // fromRawData wraps the pool bytes without copying, so the result is only valid while the
    // image lives.
    return QByteArray::fromRawData(pool_ + offset, length);
}

QString PostalTable::poolText(quint32 offset, quint8 length) const
{
    return QString::fromUtf8(pool_ + offset, length);
}

PostalAddress PostalTable::makeAddress(const Entry &e, quint32 code) const
{
    const char *c = cities_ + qsizetype(e.city) * kCitySize;
    const char *pr = prefs_ + qsizetype(quint8(c[4])) * kPrefSize;
    PostalAddress a;
    // code becomes a.code as given; appendRange passes 0, and addressesForCode replaces it with
    // the queried digits afterwards.
    a.code = sevenDigits(code);
    a.prefecture = poolText(readLe<quint32>(pr + 1), quint8(pr[5]));
    a.city = poolText(readLe<quint32>(c + 5), quint8(c[9]));
    const QString text = poolText(e.offset, e.length);
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    // Without a TAB the whole text is the 町域; otherwise the part after the first TAB is the note.
    a.town = tab < 0 ? text : text.left(tab);
    if (tab >= 0)
        a.note = text.mid(tab + 1);
    return a;
}

qsizetype PostalTable::lowerBound(quint64 sortKey) const
{
    // Returns the first entry whose sort key is not below sortKey, or entryCount_ when every key
    // is smaller; only the key field is read.
    qsizetype lo = 0, hi = entryCount_;
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (sortKeyOf(readLe<quint32>(entries_ + mid * kEntrySize)) < sortKey)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void PostalTable::appendRange(quint32 key, QList<PostalAddress> &out) const
{
    // The key includes the block flag, so a block key and a plain key never share a range; the
    // scan ends at the first differing key.
    for (qsizetype i = lowerBound(sortKeyOf(key)); i < qsizetype(entryCount_); ++i) {
        const Entry e = entry(i);
        if (e.key != key)
            break;
        out << makeAddress(e, 0);
    }
}

QList<PostalAddress> PostalTable::addressesForCode(const QString &text) const
{
    const QString digits = NormalizePostalCode(text);
    if (digits.isEmpty())
        return {};
    const quint32 code = digits.toUInt();
    QList<PostalAddress> found;
    // The block of the five-digit prefix comes first: for 1000001 that is flag | 1000000, then the
    // entries of 1000001 itself; a later duplicate address with the same note is dropped.
    appendRange(kBlockFlag | (code / 100 * 100), found);
    appendRange(code, found);
    QList<PostalAddress> out;
    for (PostalAddress &a : found) {
        // Block entries also get the queried digits, not their prefix key.
        a.code = digits;
        const bool seen = std::any_of(out.cbegin(), out.cend(), [&a](const PostalAddress &b) {
            return b.address() == a.address() && b.note == a.note;
        });
        if (!seen)
            out << a;
    }
    return out;
}

std::optional<PostalAddress> PostalTable::codeForAddress(const QString &address) const
{
    // The key is empty when the text holds only blanks, and then there is nothing to match.
    const QByteArray q = AddressKey(address);
    if (q.isEmpty())
        return std::nullopt;

    int pref = -1;
    qsizetype prefLen = 0;
    // Takes the first prefecture whose folded name begins the text; with none, pref stays -1 and
    // prefLen 0, so every city is tried against the whole text.
    for (quint32 i = 0; i < prefCount_; ++i) {
        const char *r = prefs_ + qsizetype(i) * kPrefSize;
        QByteArray key;
        AppendAddressKey(pool_ + readLe<quint32>(r + 1), quint8(r[5]), key);
        if (q.startsWith(key)) {
            pref = int(i);
            prefLen = key.size();
            break;
        }
    }
    const QByteArrayView rest = QByteArrayView(q).sliced(prefLen);

    // Where the 町域 starts after each city the text names, or -1.
    std::vector<qsizetype> townStart(cityCount_, -1);
    bool anyCity = false;
    for (quint32 i = 0; i < cityCount_; ++i) {
        const char *r = cities_ + qsizetype(i) * kCitySize;
        // Once a prefecture is found, only its cities are considered.
        if (pref >= 0 && quint8(r[4]) != pref)
            continue;
        QByteArray key;
        AppendAddressKey(pool_ + readLe<quint32>(r + 5), quint8(r[9]), key);
        if (rest.startsWith(key)) {
            // townStart is an offset into q counted from its start, so it includes the
            // prefecture's length.
            townStart[i] = prefLen + key.size();
        } else if (const qsizetype d = key.indexOf(kDistrict); d > 0 && d + kDistrict.size() < key.size()) {
            // "榛東村" for "北群馬郡榛東村": the district is often left out.
            const QByteArrayView shortName = QByteArrayView(key).sliced(d + kDistrict.size());
            if (rest.startsWith(shortName))
                townStart[i] = prefLen + shortName.size();
        }
        anyCity = anyCity || townStart[i] >= 0;
    }
    if (!anyCity)
        return std::nullopt;

    qsizetype bestLen = -1;
    qsizetype best = -1;
    QByteArray town;
    for (quint32 city = 0; city < cityCount_; ++city) {
        const qsizetype start = townStart[city];
        if (start < 0)
            continue;
        // The per-city index limits the scan to the entries of cities the text names.
        for (quint32 k = cityStart_[city]; k < cityStart_[city + 1]; ++k) {
            const quint32 i = byCity_[k];
            const Entry e = entry(i);
            if (e.key & kBlockFlag)
                continue;
            const char *text = pool_ + e.offset;
            // Only the 町域 before the TAB is compared; the note never has to appear in the text.
            const char *tab = static_cast<const char *>(std::memchr(text, '\t', e.length));
            town.clear();
            AppendAddressKey(text, tab ? tab - text : e.length, town);
            // len ends at the 町域, so an entry with an empty 町域 still matches at the city's end as
            // a fallback; entry indices follow code order, so the lower index is the lower code
            // across cities.
            const qsizetype len = start + town.size();
            // Equally long matches: the lowest code, whichever city it is in.
            if ((len > bestLen || (len == bestLen && qsizetype(i) < best)) &&
                QByteArrayView(q).sliced(start).startsWith(town)) {
                bestLen = len;
                best = i;
            }
        }
    }
    // No result when none of the matched cities has a non-block entry whose 町域 the text continues
    // with.
    if (best < 0)
        return std::nullopt;
    const Entry e = entry(best);
    // Unlike appendRange, the result carries the entry's own code.
    return makeAddress(e, e.key);
}

void PostalTable::buildSearchText() const
{
    // An estimate only: every line repeats its prefecture and city names, so the text is larger
    // than the pool.
    searchText_.reserve(qsizetype(poolSize_) * 3);
    lineStarts_.reserve(entryCount_ + 1);
    for (quint32 i = 0; i < entryCount_; ++i) {
        lineStarts_.push_back(quint32(searchText_.size()));
        const Entry e = entry(i);
        // A block gets an empty line so that line numbers keep matching entry indices.
        if (!(e.key & kBlockFlag)) {
            const char *c = cities_ + qsizetype(e.city) * kCitySize;
            const char *pr = prefs_ + qsizetype(quint8(c[4])) * kPrefSize;
            AppendAddressKey(pool_ + readLe<quint32>(pr + 1), quint8(pr[5]), searchText_);
            AppendAddressKey(pool_ + readLe<quint32>(c + 5), quint8(c[9]), searchText_);
            const char *text = pool_ + e.offset;
            const char *tab = static_cast<const char *>(std::memchr(text, '\t', e.length));
            AppendAddressKey(text, tab ? tab - text : e.length, searchText_);
        }
        searchText_.append('\n');
    }
    // The final start lets lineStarts_[i + 1] serve as the end of line i for the last entry as
    // well.
    lineStarts_.push_back(quint32(searchText_.size()));
}

QList<PostalAddress> PostalTable::search(const QString &text, int limit, bool *more) const
{
    if (more)
        *more = false;
    QList<PostalAddress> out;
    auto add = [&](const Entry &e) {
        PostalAddress a = makeAddress(e, e.key);
        // Consecutive identical results collapse into one; add returns false only when the limit
        // is full and a further distinct address arrives, which also sets more.
        if (!out.isEmpty() && out.back() == a)
            return true;
        if (out.size() >= limit) {
            if (more)
                *more = true;
            return false;
        }
        out << a;
        return true;
    };

    if (const QString digits = PostalCodeDigits(text); !digits.isEmpty()) {
        // Pads the prefix to seven digits: "100" gives scale 10000, lo 1000000 and hi 1010000,
        // covering every code that begins with 100.
        quint32 scale = 1;
        for (qsizetype n = digits.size(); n < 7; ++n)
            scale *= 10;
        const quint32 lo = digits.toUInt() * scale;
        const quint32 hi = lo + scale;
        for (qsizetype i = lowerBound(sortKeyOf(lo)); i < qsizetype(entryCount_); ++i) {
            const Entry e = entry(i);
            if ((e.key & ~kBlockFlag) >= hi)
                break;
            // Blocks in the range are skipped without ending the scan; only a full list stops it.
            if (!(e.key & kBlockFlag) && !add(e))
                break;
        }
        return out;
    }

    QList<QByteArray> words;
    // Words are split at ASCII whitespace and the ideographic blank, and each is folded the same
    // way as the search text.
    for (const QString &w : text.split(QRegularExpression(QStringLiteral("[\\s　]+")), Qt::SkipEmptyParts))
        if (QByteArray k = AddressKey(w); !k.isEmpty())
            words << k;
    if (words.isEmpty())
        return out;
    // The longest word is the one located with memmem; the shorter words are only checked within
    // each line it hits.
    std::stable_sort(words.begin(), words.end(),
                     [](const QByteArray &a, const QByteArray &b) { return a.size() > b.size(); });

    // call_once builds the text exactly once, even when searches run on several threads at the
    // same time.
    std::call_once(searchOnce_, [this] { buildSearchText(); });
    const QByteArrayView all(searchText_);
    const QByteArray &first = words.front();
    qsizetype pos = 0;
    // glibc's memmem is several times faster than a plain scan on text this long.
    auto find = [&all, &first](qsizetype from) -> qsizetype {
        const void *hit = memmem(all.data() + from, size_t(all.size() - from), first.constData(), size_t(first.size()));
        return hit ? static_cast<const char *>(hit) - all.data() : -1;
    };
    while ((pos = find(pos)) >= 0) {
        // upper_bound finds the first start past pos, so the line before it is the one containing
        // the hit.
        const auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), quint32(pos));
        const qsizetype line = (it - lineStarts_.begin()) - 1;
        const qsizetype start = lineStarts_[size_t(line)];
        const qsizetype end = lineStarts_[size_t(line) + 1];
        const QByteArrayView lineText = all.sliced(start, end - start);
        const bool all_words = std::all_of(words.begin() + 1, words.end(),
                                           [&lineText](const QByteArray &w) { return lineText.contains(w); });
        // The other words may appear anywhere in the same line, in any order.
        if (all_words && !add(entry(line)))
            break;
        // Resuming after the line's end adds each entry at most once, however often the first word
        // occurs in it.
        pos = end;
    }
    return out;
}

} // namespace links::postal
