/*
 * Lays out the address side of a postcard or envelope and draws it. Each text is first prepared
 * character by character: digits become kanji or full-width, a dash between numbers becomes ー, and
 * other ASCII becomes full-width for vertical setting. A parallel flag marks number characters so
 * that no break falls inside a number. segmentColumns then splits a text into columns or lines,
 * preferring breaks after place units and house-number parts. Each area's size is found by
 * stepping down in 0.1 mm steps from its maximum until the text fits. A Builder collects every
 * column's text, box and glyph run, shifted by the form and feed offsets, together with notes
 * about problems. layoutCard checks the fields, fills the postal boxes, picks the vertical or
 * horizontal layout from the form spec, and returns the result; drawCard then prints its runs.
 */
#include "print/addresslayout.h"

#include "print/printer.h"
#include "print/textshaper.h"
#include "store/textforms.h"

#include <algorithm>
#include <cmath>

namespace print {

namespace {

using Role = LaidColumn::Role;

// Indexed by digit value, so kKanjiDigits.at(digitValue(c)) turns '7' into 七.
const QString kKanjiDigits = QStringLiteral("〇一二三四五六七八九");
// Counted as number-like, so written-out kanji numbers such as 二十三 are not broken apart and dashes
// between them stay part of the number.
const QString kKanjiNumerals = QStringLiteral("〇一二三四五六七八九十百千");
// Characters that may not begin a column or line: breakAllowed refuses a break just before any of
// them.
const QString kClosing = QStringLiteral("、。，．」』）〕］｝〉》ー・々ゝゞぁぃぅぇぉっゃゅょァィゥェォッャュョ");
// Characters that may not end a column or line: breakAllowed refuses a break just after them.
const QString kOpening = QStringLiteral("「『（〔［｛〈《");
// breakPreferred favours a break after one of these when the next character is not also one, e.g.
// 東京都|港区.
const QString kPlaceUnits = QStringLiteral("都道府県市区町村郡");
// What follows a number as part of the same block ("三丁目", "五番地", "二号", "一の三").
const QString kNumberSuffixes = QStringLiteral("丁番号目地のノ之条線区");

bool isDigit(QChar c)
{
    // ASCII digits and the full-width digits U+FF10 to U+FF19.
    return (c >= u'0' && c <= u'9') || (c >= QChar(0xFF10) && c <= QChar(0xFF19));
}
int digitValue(QChar c)
{
    // Only meaningful when isDigit(c) holds: ASCII '7' gives 7 and full-width U+FF17 gives 7 as
    // well.
    return c.unicode() <= u'9' ? c.unicode() - u'0' : c.unicode() - 0xFF10;
}
bool isNumberLike(QChar c)
{
    return isDigit(c) || kKanjiNumerals.contains(c);
}
bool isBlank(QChar c)
{
    // The ASCII space and the ideographic space U+3000.
    return c == u' ' || c == QChar(0x3000);
}

constexpr double kAddressPitch = 1.5; // column pitch of the address, in em
constexpr double kNamePitch = 1.45;   // between the two names' columns, in em
constexpr double kSizeStep = 0.1;     // mm, when shrinking to fit

// A half-open range [from, to) of character indices into the prepared text.
struct Segment
{
    int from = 0, to = 0;
};

double em(const ShapedText &s, int from, int to)
{
    // Advance in font units divided by units per em; multiplying by a size in mm gives mm.
    return s.advance(from, to) / s.upem;
}

// Breaks a text into columns: the first holds firstCap em, every further one nextCap em.
QVector<Segment> segmentColumns(const PreparedText &t, const ShapedText &s, double firstCap, double nextCap)
{
    QVector<Segment> out;
    const int n = int(t.text.size());
    // Leading blanks are skipped, so no column starts with one.
    int start = 0;
    while (start < n && isBlank(t.text.at(start)))
        ++start;
    while (start < n) {
        // Callers pass a smaller nextCap (cap - 1) for columns that start one em lower or are
        // indented by one em.
        const double cap = out.isEmpty() ? firstCap : nextCap;
        int end = start;
        double acc = 0;
        // Greedy fill: characters are added while their summed advance stays within the cap, with
        // a tiny tolerance so a rounding error does not push out a character that exactly fits.
        while (end < n && acc + s.charAdvance[end] / s.upem <= cap + 1e-9) {
            acc += s.charAdvance[end] / s.upem;
            ++end;
        }
        int cut = end;
        if (end < n) {
            // Not even one character fits, so one is forced in; otherwise the loop would never
            // advance.
            if (end == start)
                end = start + 1;
            cut = -1;
            // Preferred breaks are searched only in the last 60% of the filled run, so a column is
            // not cut very short. With 10 characters fitting, earliest is start + 4. With cap 3
            // and 東京都港区, the check at k = 3 finds 都|港 preferred and the cut is made there.
            const int earliest = start + std::max(1, int((end - start) * 0.4));
            for (int k = end; k >= earliest && cut < 0; --k)
                if (breakPreferred(t, k))
                    cut = k;
            // Fallback: any allowed break, going back as far as one character after start.
            for (int k = end; k > start && cut < 0; --k)
                if (breakAllowed(t, k))
                    cut = k;
            if (cut < 0)
                cut = end; // one number longer than a whole column
        }
        int to = cut;
        // Trailing blanks are left out of the segment, but the next column still starts from cut
        // after its own blanks are skipped.
        while (to > start && isBlank(t.text.at(to - 1)))
            --to;
        out.push_back({start, to});
        start = cut;
        while (start < n && isBlank(t.text.at(start)))
            ++start;
    }
    return out;
}

// Accumulates one CardLayout. shift is added to every rectangle and glyph position, so the whole
// card moves by the form and feed offsets.
struct Builder
{
    const TextShaper &shaper;
    QPointF shift;
    CardLayout card;

    void vertical(Role role, const ShapedText &s, int from, int to, double size, double cx, double top,
                  double track = 0)
    {
        // An empty range adds neither a column nor a run.
        if (from >= to)
            return;
        // Length along the column: the advance scaled to size, plus track added between each pair
        // of characters (to - from - 1 gaps).
        const double extent = em(s, from, to) * size + track * (to - from - 1);
        card.columns.push_back(
            {role, s.text.mid(from, to - from), QRectF(cx - size / 2, top, size, extent).translated(shift), size});
        card.runs.push_back({role, shaper.run(s, from, to, size, QPointF(cx, top) + shift, track)});
    }
    void horizontal(Role role, const ShapedText &s, double size, double left, double top)
    {
        if (s.text.isEmpty())
            return;
        const double width = em(s, 0, int(s.text.size())) * size;
        card.columns.push_back({role, s.text, QRectF(left, top, width, size).translated(shift), size});
        // top is the top of the line box; the run's baseline lies one ascent (scaled to size)
        // below it.
        card.runs.push_back({role, shaper.run(s, size, QPointF(left, top + shaper.ascentEm() * size) + shift)});
    }
    // The digits centred in their boxes by the glyphs' own outlines.
    void boxes(Role role, const QString &digits, const std::array<QRectF, kPostalDigits> &row)
    {
        // Digits are set at 70% of the box height.
        const double size = row[0].height() * 0.7;
        const ShapedText s = shaper.shape(digits, false);
        QGlyphRun run;
        run.setRawFont(shaper.rawFont(size));
        QVector<quint32> glyphs;
        QVector<QPointF> positions;
        // Only glyphs whose cluster falls within the first kPostalDigits characters get a box; the
        // loop stops at the first glyph that does not.
        for (int i = 0; i < s.glyphs.size() && s.clusters[i] < kPostalDigits; ++i) {
            const QRectF box = row[size_t(s.clusters[i])];
            const QRectF outline = shaper.glyphOutline(s.glyphs[i], size);
            glyphs.push_back(s.glyphs[i]);
            // The glyph's own outline centre is placed on the box centre, so digits of different
            // widths sit evenly.
            positions.push_back(box.center() - outline.center() + shift);
            card.columns.push_back({role, digits.mid(s.clusters[i], 1), box.translated(shift), size});
        }
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        card.runs.push_back({role, run});
    }
    void note(const QString &text)
    {
        // The same note is recorded once, however often it is raised.
        if (!card.notes.contains(text))
            card.notes.push_back(text);
    }
    void missing(const ShapedText &s)
    {
        // Each missing character is listed once, across all fields.
        for (QChar c : s.missing)
            if (!card.missingCharacters.contains(c))
                card.missingCharacters += c;
    }
};

struct AddressFit
{
    double size = 0;
    QVector<Segment> first, second;
    bool fits = false;
};

// The largest size at which the address takes the fewest columns that still keep it readable.
AddressFit fitAddress(const PreparedText &a1, const ShapedText &s1, const PreparedText &a2, const ShapedText &s2,
                      double height, double width, double maxSize, double minSize, double lower2)
{
    auto at = [&](double size) {
        AddressFit f;
        f.size = size;
        // cap is the column height in em. The first address1 column gets all of it; its later
        // columns start one em lower. Address2 columns start lower2 em lower.
        const double cap = height / size;
        f.first = segmentColumns(a1, s1, cap, cap - 1);
        f.second = segmentColumns(a2, s2, cap - lower2, cap - lower2);
        const int cols = int(f.first.size() + f.second.size());
        // Width check: the first column is one size wide, and each further one adds kAddressPitch
        // * size. Three columns at 6 mm need 6 + 2 * 9 = 24 mm. With no text at all, the result
        // always fits.
        f.fits = cols == 0 || size + (cols - 1) * kAddressPitch * size <= width + 1e-9;
        return f;
    };
    // One column per non-empty address line is the least possible.
    const int fewest = (a1.text.trimmed().isEmpty() ? 0 : 1) + (a2.text.trimmed().isEmpty() ? 0 : 1);
    // The first search stays at or above 70% of the maximum size, unless minSize is larger.
    const double comfortable = std::max(minSize, maxSize * 0.7);
    // Fewer columns win over a larger size: for each column count from the fewest up to 6, sizes
    // are tried from maxSize down to comfortable, and the first fit with at most that many columns
    // is returned.
    for (int cols = std::max(1, fewest); cols <= 6; ++cols) {
        for (double size = maxSize; size >= comfortable - 1e-9; size -= kSizeStep) {
            AddressFit f = at(size);
            if (f.fits && f.first.size() + f.second.size() <= cols)
                return f;
        }
    }
    // With no fit in those bounds, the largest fitting size down to minSize is taken, whatever the
    // column count.
    for (double size = comfortable; size >= minSize - 1e-9; size -= kSizeStep) {
        AddressFit f = at(size);
        if (f.fits)
            return f;
    }
    // Nothing fits even at minSize; fits stays false and the caller adds a note.
    return at(minSize);
}

QString trimmed(const QString &s)
{
    return s.trimmed();
}

// The blank between family and given name takes half a cell, as it does in handwriting.
ShapedText halfBlanks(ShapedText s)
{
    // Each glyph moves back along the writing direction by half the advance of every blank before
    // its cluster. Afterwards each blank's advance is halved, so em() and segmentColumns measure
    // the narrower gap. In 山田 太郎, with a 1 em blank, 太郎 moves up 0.5 em and the name measures 4.5
    // em.
    for (int g = 0; g < s.glyphs.size(); ++g) {
        double shift = 0;
        for (int i = 0; i < s.clusters[g]; ++i)
            if (isBlank(s.text.at(i)))
                shift += s.charAdvance[i] / 2;
        if (s.vertical)
            s.positions[g].ry() -= shift;
        else
            s.positions[g].rx() -= shift;
    }
    for (int i = 0; i < s.text.size(); ++i)
        if (isBlank(s.text.at(i)))
            s.charAdvance[i] /= 2;
    return s;
}

struct NameEntry
{
    ShapedText name, honorific;
    Role nameRole, honorificRole;
};

void layoutVertical(Builder &b, const PostcardFormSpec &spec, const store::AddressRecord &r,
                    const store::AddressRecord *sender, const PostcardOptions &o)
{
    const TextShaper &sh = b.shaper;
    // Recipient's address.
    const QRectF A = spec.addressArea;
    const PreparedText a1 = prepareVerticalText(trimmed(r[store::Address1]), o.kanjiNumerals);
    const PreparedText a2 = prepareVerticalText(trimmed(r[store::Address2]), o.kanjiNumerals);
    const ShapedText s1 = sh.shape(a1.text, true), s2 = sh.shape(a2.text, true);
    b.missing(s1);
    b.missing(s2);
    // lower2 = 2 makes the address2 columns start two em below the area top, matching the top used
    // below.
    const AddressFit fit = fitAddress(a1, s1, a2, s2, A.height(), A.width(), spec.addressMaxMm, spec.minMm, 2);
    if (!fit.fits)
        b.note(QStringLiteral("住所が長すぎて枠に収まりません"));
    const double as = fit.size;
    // Columns are set right to left from the area's right edge; x is a column's centre.
    double x = A.right() - as / 2;
    // Tracks the left edge of the last column placed, so the company and the names can be set to
    // its left. It stays at the area's right edge when there is no address.
    double leftEdge = A.right();
    for (int i = 0; i < fit.first.size(); ++i) {
        // Later address1 columns start one em lower, matching cap - 1 in fitAddress.
        b.vertical(Role::Address1, s1, fit.first[i].from, fit.first[i].to, as, x, A.top() + (i ? as : 0));
        leftEdge = x - as / 2;
        x -= kAddressPitch * as;
    }
    for (const Segment &seg : fit.second) {
        b.vertical(Role::Address2, s2, seg.from, seg.to, as, x, A.top() + 2 * as);
        leftEdge = x - as / 2;
        x -= kAddressPitch * as;
    }

    const QRectF N = spec.nameArea;
    // The company, in its own column before the name, set lower than the address. Kanji numerals
    // are for house numbers: a name keeps its own digits, set upright.
    const PreparedText company = prepareVerticalText(trimmed(r[store::Company]), false);
    if (!company.text.isEmpty()) {
        const ShapedText sc = sh.shape(company.text, true);
        b.missing(sc);
        const double top = A.top() + 2 * as;
        // Company size: never larger than the address size, and shrunk so the whole company fits
        // in one column from its top down to the name area's bottom. The 1e-6 floor guards a zero
        // advance.
        double cs = std::min(as, (N.bottom() - top) / std::max(1e-6, em(sc, 0, int(sc.text.size()))));
        // At minMm it may still be too long, and it then wraps into further columns.
        cs = std::max(cs, spec.minMm);
        // The company's column sits 0.6 of the address size left of the last address column.
        const double cx = leftEdge - 0.6 * as - cs / 2;
        const QVector<Segment> segs = segmentColumns(company, sc, (N.bottom() - top) / cs, (N.bottom() - top) / cs - 1);
        double colX = cx;
        for (int i = 0; i < segs.size(); ++i) {
            b.vertical(Role::Company, sc, segs[i].from, segs[i].to, cs, colX, top + (i ? cs : 0));
            leftEdge = colX - cs / 2;
            colX -= kAddressPitch * cs;
        }
    }

    // The names with their honorifics.
    QVector<NameEntry> names;
    // Empty names are skipped. A name gets its digits set full-width and its blanks halved; an
    // honorific is shaped as it stands.
    auto addName = [&](int field, const QString &honorific, Role nr, Role hr) {
        const QString name = trimmed(r[field]);
        if (name.isEmpty())
            return;
        NameEntry e{halfBlanks(sh.shape(prepareVerticalText(name, false).text, true)),
                    sh.shape(trimmed(honorific), true), nr, hr};
        b.missing(e.name);
        b.missing(e.honorific);
        names.push_back(e);
    };
    addName(store::Name1, r.honorific1, Role::Name1, Role::Honorific1);
    addName(store::Name2, r.honorific2, Role::Name2, Role::Honorific2);
    if (!names.isEmpty()) {
        double nameEm = 0, honEm = 0;
        // Character count of the longest name, over which spare height is spread as tracking.
        int longest = 0;
        for (const NameEntry &e : names) {
            nameEm = std::max(nameEm, em(e.name, 0, int(e.name.text.size())));
            honEm = std::max(honEm, em(e.honorific, 0, int(e.honorific.text.size())));
            longest = std::max(longest, int(e.name.text.size()));
        }
        // The 0.6 em gap between name and honorific is kept only when some honorific is set.
        const double gapEm = honEm > 0 ? 0.6 : 0;
        double top = N.top(), bottom = N.bottom();
        double size = 0, cx = N.center().x();
        // Twice: the block may have to move left of the address and then clear the sender.
        for (int pass = 0; pass < 2; ++pass) {
            // The size at which the longest name, the gap and the longest honorific fill top to
            // bottom, clamped to the spec's limits.
            size = std::clamp((bottom - top) / (nameEm + gapEm + honEm), spec.minMm, spec.nameMaxMm);
            const double half = (names.size() - 1) * kNamePitch * size / 2 + size / 2;
            // The block is centred in the name area, unless that would overlap the address or
            // company; it then sits half a size left of leftEdge.
            cx = std::min(N.center().x(), leftEdge - 0.5 * size - half);
            // If the block's left edge comes within 1 mm of the sender area, the names end 2 mm
            // above that area, and the next pass sizes them for the shorter height.
            if (sender && cx - half < spec.senderArea.right() + 1)
                bottom = std::min(N.bottom(), spec.senderArea.top() - 2);
        }
        const double half = (names.size() - 1) * kNamePitch * size / 2;
        // Height left over at this size; it is negative when the clamp to minMm made the block too
        // tall.
        const double spare = (bottom - top) - size * (nameEm + gapEm + honEm);
        // Spare height is spread between characters, at most 0.2 size each and never negative. For
        // example, a spare of 10 mm, a longest name of 4 and a size of 8 give 2.5, capped at 1.6.
        const double track = std::clamp(spare / std::max(1, longest), 0.0, 0.2 * size);
        const double nameExtent = nameEm * size + track * (longest - 1);
        // A third of what tracking leaves over goes above the block. In the example, 10 - 4.8 =
        // 5.2 leaves the block 1.73 mm below top.
        const double blockTop = top + std::max(0.0, spare - track * (longest - 1)) / 3;
        for (int i = 0; i < names.size(); ++i) {
            const NameEntry &e = names[i];
            // The first name takes the rightmost column, and each further one lies kNamePitch *
            // size to the left.
            const double colX = cx + half - i * kNamePitch * size;
            const int n = int(e.name.text.size());
            const double extent = em(e.name, 0, n) * size + track * (n - 1);
            // The shorter name ends where the longer one does, so given names and honorifics line up.
            b.vertical(e.nameRole, e.name, 0, n, size, colX, blockTop + nameExtent - extent, track);
            // Every honorific starts after the longest name's extent plus the gap, so all
            // honorifics start at the same height.
            b.vertical(e.honorificRole, e.honorific, 0, int(e.honorific.text.size()), size, colX,
                       blockTop + nameExtent + gapEm * size);
        }
    }

    // The sender, small, in the lower left.
    if (!sender)
        return;
    const QRectF S = spec.senderArea;
    const store::AddressRecord &sr = *sender;
    double top = S.top();
    const auto code = postalDigits(sr[store::PostalCode]);
    // The sender's code goes in boxes when the form has them. Otherwise it is set as one line, 〒
    // followed by three digits, a dash and the rest, right-aligned, sized to the area's width and
    // at most senderMaxMm; the columns then start 1.4 lines below it.
    if (code && spec.senderBoxes) {
        b.boxes(Role::SenderPostal, *code, *spec.senderBoxes);
    } else if (code) {
        const ShapedText sp = sh.shape(QStringLiteral("〒") + code->left(3) + u'-' + code->mid(3), false);
        const double ps = std::min(spec.senderMaxMm, S.width() / std::max(1e-6, em(sp, 0, int(sp.text.size()))));
        b.horizontal(Role::SenderPostal, sp, ps, S.right() - em(sp, 0, int(sp.text.size())) * ps, top);
        top += ps * 1.4;
    }
    const PreparedText sa1 = prepareVerticalText(trimmed(sr[store::Address1]), o.kanjiNumerals);
    const PreparedText sa2 = prepareVerticalText(trimmed(sr[store::Address2]), o.kanjiNumerals);
    const PreparedText sc = prepareVerticalText(trimmed(sr[store::Company]), false);
    const ShapedText ss1 = sh.shape(sa1.text, true), ss2 = sh.shape(sa2.text, true), ssc = sh.shape(sc.text, true);
    QVector<ShapedText> sn;
    for (int f : {int(store::Name1), int(store::Name2)})
        if (!trimmed(sr[f]).isEmpty())
            sn.push_back(halfBlanks(sh.shape(prepareVerticalText(trimmed(sr[f]), false).text, true)));
    for (const ShapedText *s : {&ss1, &ss2, &ssc})
        b.missing(*s);
    for (const ShapedText &s : sn)
        b.missing(s);
    const double height = S.bottom() - top;
    double size = spec.senderMaxMm;
    QVector<Segment> g1, g2, gc;
    // Sizes step down from senderMaxMm. The address1 columns after the first, and all address2 and
    // company columns, start one em lower. Names are 1.3 times the size and must fit the height
    // less one em. Width counts the address columns, the names at kNamePitch, and a 0.3 size gap.
    // At size 3 with two columns and one name: 7.5 + 5.655 + 0.9 = 14.055 mm.
    for (; size >= spec.minMm - 1e-9; size -= kSizeStep) {
        const double cap = height / size;
        g1 = segmentColumns(sa1, ss1, cap, cap - 1);
        g2 = segmentColumns(sa2, ss2, cap - 1, cap - 1);
        gc = segmentColumns(sc, ssc, cap - 1, cap - 1);
        const double nameSize = size * 1.3;
        bool namesFit = true;
        for (const ShapedText &s : sn)
            namesFit = namesFit && em(s, 0, int(s.text.size())) * nameSize <= height - size;
        const int cols = int(g1.size() + g2.size() + gc.size());
        const double width = size * (1 + std::max(0, cols - 1) * kAddressPitch) + sn.size() * nameSize * kNamePitch +
                             (cols ? 0.3 * size : 0);
        if (namesFit && width <= S.width() + 1e-9)
            break;
    }
    // The loop ran out, so the segments from its last tried size are used, set at minMm.
    if (size < spec.minMm - 1e-9) {
        size = spec.minMm;
        b.note(QStringLiteral("差出人が長すぎて枠に収まりません"));
    }
    double colX = S.right() - size / 2;
    for (int i = 0; i < g1.size(); ++i, colX -= kAddressPitch * size)
        b.vertical(Role::SenderAddress, ss1, g1[i].from, g1[i].to, size, colX, top + (i ? size : 0));
    for (const Segment &seg : g2) {
        b.vertical(Role::SenderAddress, ss2, seg.from, seg.to, size, colX, top + size);
        colX -= kAddressPitch * size;
    }
    for (const Segment &seg : gc) {
        b.vertical(Role::SenderAddress, ssc, seg.from, seg.to, size, colX, top + size);
        colX -= kAddressPitch * size;
    }
    const double nameSize = size * 1.3;
    // colX is one pitch past the last address column. Stepping back a pitch and then left by half
    // a column, a 0.8 size gap and half a name column centres the first name column.
    colX += kAddressPitch * size - size / 2 - 0.8 * size - nameSize / 2;
    for (const ShapedText &s : sn) {
        const int n = int(s.text.size());
        // The sender's name ends at the bottom of the area.
        b.vertical(Role::SenderName, s, 0, n, nameSize, colX, S.bottom() - em(s, 0, n) * nameSize);
        colX -= kNamePitch * nameSize;
    }
}

// Western envelopes: lines across, the postal code before the address, the names with level
// honorifics, the sender small in the lower left.
void layoutHorizontal(Builder &b, const PostcardFormSpec &spec, const store::AddressRecord &r,
                      const store::AddressRecord *sender, const PostcardOptions &o)
{
    const TextShaper &sh = b.shaper;
    // Digits become kanji only when that option is on; nothing else is converted. Number flags
    // mark number-like characters, and dashes between them, so breaks do not split numbers.
    auto prepared = [&](const QString &text) {
        PreparedText p;
        for (QChar c : text)
            p.text += (o.kanjiNumerals && isDigit(c)) ? kKanjiDigits.at(digitValue(c)) : c;
        p.number.fill(false, p.text.size());
        for (int i = 0; i < p.text.size(); ++i)
            p.number[i] =
                isNumberLike(p.text.at(i)) || (store::isDash(p.text.at(i)) && i > 0 && i + 1 < p.text.size() &&
                                               isNumberLike(p.text.at(i - 1)) && isNumberLike(p.text.at(i + 1)));
        return p;
    };
    // Lines of a block, the later ones indented by one em: the largest size at which every line
    // fits across without a break and the block fits the area's height; failing that, lines
    // break. A zero height does not limit.
    auto block = [&](const QVector<QPair<Role, QString>> &lines, const QRectF &area, double maxSize, double top) {
        QVector<PreparedText> ps;
        QVector<ShapedText> ss;
        for (const auto &l : lines) {
            ps.push_back(prepared(trimmed(l.second)));
            ss.push_back(sh.shape(ps.back().text, false));
            b.missing(ss.back());
        }
        auto segmentsAt = [&](double size) {
            QVector<QVector<Segment>> all;
            for (int i = 0; i < lines.size(); ++i) {
                // The first line fills the full width. Later lines, and every wrapped part of any
                // line, are one em narrower because they are indented.
                const double cap = area.width() / size - (i ? 1 : 0);
                all.push_back(segmentColumns(ps[i], ss[i], cap, area.width() / size - 1));
            }
            return all;
        };
        auto count = [](const QVector<QVector<Segment>> &all) {
            int n = 0;
            for (const auto &segs : all)
                n += int(segs.size());
            return n;
        };
        // The number of lines when nothing wraps.
        int nonEmpty = 0;
        for (const PreparedText &p : ps)
            nonEmpty += p.text.isEmpty() ? 0 : 1;
        // Used if no size fits: the segments at minMm, with a note added.
        double size = spec.minMm;
        QVector<QVector<Segment>> chosen = segmentsAt(size);
        bool found = false;
        // The first pass accepts only sizes at which no line wraps; the second allows wrapping.
        // The height test takes 1.5 size per line less a half: three lines at 5 mm need 20 mm.
        for (int allowBreaks = 0; allowBreaks < 2 && !found; ++allowBreaks) {
            for (double s = maxSize; s >= spec.minMm - 1e-9; s -= kSizeStep) {
                const auto all = segmentsAt(s);
                const int n = count(all);
                if ((allowBreaks || n <= nonEmpty) &&
                    (area.height() <= 0 || n * 1.5 * s - 0.5 * s <= area.height() + 1e-9)) {
                    size = s;
                    chosen = all;
                    found = true;
                    break;
                }
            }
        }
        if (!found)
            b.note(QStringLiteral("文字が多すぎて枠に収まりません"));
        for (int i = 0; i < lines.size(); ++i) {
            for (int k = 0; k < chosen[i].size(); ++k) {
                const Segment seg = chosen[i][k];
                const ShapedText part = sh.shape(ps[i].text.mid(seg.from, seg.to - seg.from), false);
                // Each part is shaped again on its own. Everything but the first part of the first
                // line is indented one em, and each part takes 1.5 size down, so the returned
                // value is the y below the block.
                b.horizontal(lines[i].first, part, size, area.left() + (k || i ? size : 0), top);
                top += size * 1.5;
            }
        }
        return top;
    };
    const QRectF A = spec.addressArea;
    QVector<QPair<Role, QString>> lines;
    if (const auto code = postalDigits(r[store::PostalCode]))
        lines.push_back({Role::RecipientPostal, QStringLiteral("〒") + code->left(3) + u'-' + code->mid(3)});
    lines.push_back({Role::Address1, r[store::Address1]});
    lines.push_back({Role::Address2, r[store::Address2]});
    if (!trimmed(r[store::Company]).isEmpty())
        lines.push_back({Role::Company, r[store::Company]});
    // A zero height lets only the width limit the recipient's address block.
    const double y = block(lines, QRectF(A.left(), A.top(), A.width(), 0), spec.addressMaxMm, A.top());

    const QRectF N = spec.nameArea;
    QVector<NameEntry> names;
    if (!trimmed(r[store::Name1]).isEmpty())
        names.push_back({sh.shape(trimmed(r[store::Name1]), false), sh.shape(trimmed(r.honorific1), false), Role::Name1,
                         Role::Honorific1});
    if (!trimmed(r[store::Name2]).isEmpty())
        names.push_back({sh.shape(trimmed(r[store::Name2]), false), sh.shape(trimmed(r.honorific2), false), Role::Name2,
                         Role::Honorific2});
    double nameEm = 0, honEm = 0;
    for (const NameEntry &e : names) {
        b.missing(e.name);
        b.missing(e.honorific);
        nameEm = std::max(nameEm, em(e.name, 0, int(e.name.text.size())));
        honEm = std::max(honEm, em(e.honorific, 0, int(e.honorific.text.size())));
    }
    // The size at which the longest name, one em, the longest honorific and one em fit across the
    // name area.
    const double size = std::clamp(N.width() / std::max(1e-6, nameEm + 1 + honEm + 1), spec.minMm, spec.nameMaxMm);
    // Names start half a line below the address block, or at the name area's top if that is lower.
    double ny = std::max(N.top(), y + 0.5 * size);
    for (const NameEntry &e : names) {
        const double left = N.left() + size;
        b.horizontal(e.nameRole, e.name, size, left, ny);
        // Honorifics all start nameEm + 1 em from the indent, so they line up.
        b.horizontal(e.honorificRole, e.honorific, size, left + (nameEm + 1) * size, ny);
        ny += size * 1.4;
    }

    if (!sender)
        return;
    const QRectF S = spec.senderArea;
    QVector<QPair<Role, QString>> slines;
    if (const auto code = postalDigits((*sender)[store::PostalCode]))
        slines.push_back({Role::SenderPostal, QStringLiteral("〒") + code->left(3) + u'-' + code->mid(3)});
    for (int f : {int(store::Address1), int(store::Address2), int(store::Company)})
        if (!trimmed((*sender)[f]).isEmpty())
            slines.push_back({Role::SenderAddress, (*sender)[f]});
    for (int f : {int(store::Name1), int(store::Name2)})
        if (!trimmed((*sender)[f]).isEmpty())
            slines.push_back({Role::SenderName, (*sender)[f]});
    // The sender block is limited by both the width and the height of its area; the y it returns
    // is not needed.
    block(slines, S, spec.senderMaxMm, S.top());
}

} // namespace

bool defaultKanjiNumerals(PostcardForm form)
{
    // Kanji numerals are the default exactly for vertical forms.
    return postcardFormSpec(form).vertical;
}

PreparedText prepareVerticalText(const QString &text, bool kanjiNumerals)
{
    PreparedText out;
    out.text.reserve(text.size());
    out.number.reserve(text.size());
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (isDigit(c)) {
            // Digits become kanji or full-width digits, both upright in a column.
            out.text += kanjiNumerals ? kKanjiDigits.at(digitValue(c)) : QChar(0xFF10 + digitValue(c));
            out.number.push_back(true);
        } else if (store::isDash(c) && i > 0 && i + 1 < n && isNumberLike(text.at(i - 1)) &&
                   isNumberLike(text.at(i + 1))) {
            out.text += QChar(0x30FC); // ー: the font's vertical form is drawn
            out.number.push_back(true);
        } else if (c == u' ') {
            out.text += QChar(0x3000);
            out.number.push_back(false);
        } else if (c.unicode() > 0x20 && c.unicode() < 0x7F) {
            out.text += QChar(c.unicode() + 0xFEE0); // full-width forms stand upright
            out.number.push_back(false);
        } else {
            out.text += c;
            out.number.push_back(false);
        }
    }
    return out;
}

bool breakAllowed(const PreparedText &t, int at)
{
    // No break is possible at either end of the text.
    if (at <= 0 || at >= t.text.size())
        return false;
    // No break between two characters flagged as number.
    if (t.number[at - 1] && t.number[at])
        return false;
    // Never between the two halves of a surrogate pair.
    if (t.text.at(at).isLowSurrogate())
        return false;
    return !kClosing.contains(t.text.at(at)) && !kOpening.contains(t.text.at(at - 1));
}

bool breakPreferred(const PreparedText &t, int at)
{
    if (!breakAllowed(t, at))
        return false;
    const QChar before = t.text.at(at - 1), after = t.text.at(at);
    if (isBlank(after) || isBlank(before))
        return true;
    // A break after a run of place units, e.g. 東京都|港区.
    if (kPlaceUnits.contains(before) && !kPlaceUnits.contains(after))
        return true;
    if (before == u'目' && at >= 2 && t.text.at(at - 2) == u'丁')
        return true;
    if (before == u'地' && at >= 2 && t.text.at(at - 2) == u'番')
        return true;
    // A break after 号, or after 番 unless 地 or 町 follows, where the number part ends.
    if (before == u'号' || (before == u'番' && after != u'地' && after != u'町'))
        return true;
    // A break at the end of a number, unless a suffix follows: 三|丁目 is not preferred, but 三丁目|… is
    // preferred by the 目 rule above.
    return t.number[at - 1] && !t.number[at] && !kNumberSuffixes.contains(after);
}

std::optional<QString> postalDigits(const QString &postalCode)
{
    QString digits;
    // Full-width digits are turned into ASCII, and dashes, blanks and the 〒 mark are skipped. Any
    // other character rejects the whole code, so "〒１２３-４５６７" gives "1234567".
    for (QChar c : postalCode) {
        if (isDigit(c))
            digits += QChar(u'0' + digitValue(c));
        else if (store::isDash(c) || isBlank(c) || c == QChar(0x3012))
            continue;
        else
            return std::nullopt;
    }
    // Exactly kPostalDigits digits are needed; an empty or blank code gives nullopt.
    if (digits.size() != kPostalDigits)
        return std::nullopt;
    return digits;
}

QVector<LaidColumn> CardLayout::columnsOf(LaidColumn::Role role) const
{
    QVector<LaidColumn> out;
    // Matching columns are returned in the order they were laid out.
    for (const LaidColumn &c : columns)
        if (c.role == role)
            out.push_back(c);
    return out;
}

CardLayout layoutCard(const store::AddressRecord &recipient, const store::AddressRecord *sender,
                      const PostcardOptions &options)
{
    // Uses the shaper for the options' font family.
    return layoutCard(recipient, sender, options, *TextShaper::forFamily(options.fontFamily));
}

CardLayout layoutCard(const store::AddressRecord &r, const store::AddressRecord *sender, const PostcardOptions &options,
                      const TextShaper &shaper)
{
    const PostcardFormSpec &spec = postcardFormSpec(options.form);
    // One shift moves the whole card, formed by adding the form offset and the feed offset.
    Builder b{shaper, options.formOffsetMm + options.feedOffsetMm, {}};

    if (trimmed(r[store::Name1]).isEmpty() && trimmed(r[store::Name2]).isEmpty())
        b.note(QStringLiteral("氏名が空です"));
    if (trimmed(r[store::Address1]).isEmpty() && trimmed(r[store::Address2]).isEmpty())
        b.note(QStringLiteral("住所が空です"));
    const auto code = postalDigits(r[store::PostalCode]);
    // An empty code and a malformed code get different notes; in both cases the code boxes stay
    // empty.
    if (trimmed(r[store::PostalCode]).isEmpty())
        b.note(QStringLiteral("郵便番号が空です（郵便番号枠には何も印刷しません）"));
    else if (!code)
        b.note(QStringLiteral("郵便番号「%1」が7桁の数字ではありません（郵便番号枠には何も印刷しません）")
                   .arg(trimmed(r[store::PostalCode])));
    // The recipient's code goes in boxes only on forms that have them.
    if (code && spec.recipientBoxes)
        b.boxes(Role::RecipientPostal, *code, *spec.recipientBoxes);
    if (sender && !trimmed((*sender)[store::PostalCode]).isEmpty() && !postalDigits((*sender)[store::PostalCode]))
        b.note(QStringLiteral("差出人の郵便番号が7桁の数字ではありません"));

    if (spec.vertical)
        layoutVertical(b, spec, r, sender, options);
    else
        layoutHorizontal(b, spec, r, sender, options);
    // Raised after the layout so that it lists missing characters from every field shaped.
    if (!b.card.missingCharacters.isEmpty())
        b.note(QStringLiteral("フォントにない文字は印刷されません：") + b.card.missingCharacters);
    return b.card;
}

void drawCard(const CardLayout &card, Printer &printer)
{
    // Runs are drawn in the order they were recorded, and runs without glyphs are skipped.
    for (const LaidRun &r : card.runs)
        if (!r.run.glyphIndexes().isEmpty())
            printer.drawGlyphRun(r.run);
}

} // namespace print
