#include "store/cp932.h"

#include <array>
#include <iconv.h>
#include <mutex>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace store {
namespace {

// Reading needs only the decoding tables, which are a third of the work of building both: the
// encoding tables are built the first time something is written, so a program that starts by
// reading (the address book's start-up) does not wait for them.
struct DecodeTables
{
    // Double-byte sequences: index (lead << 8 | trail); 0 means invalid.
    std::vector<char16_t> decode = std::vector<char16_t>(65536, 0);
    std::array<char16_t, 256> single{};
    std::array<bool, 256> isLead{};
};

struct EncodeTables
{
    // Code unit -> bytes (1 or 2); 0 means not encodable.
    std::vector<uint16_t> encode = std::vector<uint16_t>(65536, 0);
    std::vector<uint8_t> encodeLength = std::vector<uint8_t>(65536, 0);
};

const DecodeTables &decodeTables()
{
    static DecodeTables t;
    static std::once_flag once;
    std::call_once(once, [] {
        iconv_t dec = iconv_open("UTF-16LE", "CP932");
        auto decodeBytes = [&](const char *in, size_t len, char16_t &out) {
            iconv(dec, nullptr, nullptr, nullptr, nullptr);
            char buf[8];
            char *inp = const_cast<char *>(in);
            char *outp = buf;
            size_t inLeft = len, outLeft = sizeof buf;
            if (iconv(dec, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || inLeft != 0 || sizeof buf - outLeft != 2)
                return false;
            out = char16_t(uint8_t(buf[0]) | uint8_t(buf[1]) << 8);
            return true;
        };
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            char16_t u;
            if (decodeBytes(&c, 1, u))
                t.single[b] = u;
            else
                t.single[b] = 0xFFFD;
        }
        // One lead byte's sequences in one call (a call costs far more than a sequence): the
        // converter stops at each invalid sequence, which is then stepped over. Should it ever
        // give other than one code unit per sequence, that lead byte goes one sequence at a time.
        constexpr int kFirstTrail = 0x40, kTrails = 0xFC - kFirstTrail + 1;
        auto decodeLead = [&](int lead) {
            char in[2 * kTrails];
            for (int k = 0; k < kTrails; ++k) {
                in[2 * k] = char(lead);
                in[2 * k + 1] = char(kFirstTrail + k);
            }
            char16_t out[kTrails];
            int k = 0;
            while (k < kTrails) {
                iconv(dec, nullptr, nullptr, nullptr, nullptr);
                char *inp = in + 2 * k;
                char *outp = reinterpret_cast<char *>(out + k);
                size_t inLeft = size_t(2 * (kTrails - k)), outLeft = sizeof out - 2 * size_t(k);
                const bool stopped = iconv(dec, &inp, &inLeft, &outp, &outLeft) == size_t(-1);
                const qsizetype consumed = inp - (in + 2 * k);
                const qsizetype produced = outp - reinterpret_cast<char *>(out + k);
                if (consumed % 2 != 0 || produced != consumed)
                    return false;
                for (int j = k; j < k + consumed / 2; ++j)
                    t.decode[lead << 8 | (kFirstTrail + j)] = out[j];
                k += int(consumed / 2);
                if (!stopped)
                    break;
                ++k; // the invalid sequence
            }
            return true;
        };
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (lead >= 0xA0 && lead <= 0xDF)
                continue;
            t.isLead[lead] = true;
            if (decodeLead(lead))
                continue;
            for (int trail = kFirstTrail; trail <= 0xFC; ++trail) {
                const char seq[2] = {char(lead), char(trail)};
                char16_t u;
                t.decode[lead << 8 | trail] = decodeBytes(seq, 2, u) ? u : 0;
            }
        }
        iconv_close(dec);
    });
    return t;
}

const EncodeTables &encodeTables()
{
    static EncodeTables t;
    static std::once_flag once;
    std::call_once(once, [] {
        iconv_t enc = iconv_open("CP932", "UTF-16LE");
        for (int u = 1; u < 65536; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF)
                continue;
            char in[2] = {char(u & 0xFF), char(u >> 8)};
            char out[8];
            char *inp = in, *outp = out;
            size_t inLeft = 2, outLeft = sizeof out;
            iconv(enc, nullptr, nullptr, nullptr, nullptr);
            if (iconv(enc, &inp, &inLeft, &outp, &outLeft) == size_t(-1))
                continue;
            const size_t n = sizeof out - outLeft;
            if (n == 1) {
                t.encode[u] = uint8_t(out[0]);
                t.encodeLength[u] = 1;
            } else if (n == 2) {
                t.encode[u] = uint16_t(uint8_t(out[0]) << 8 | uint8_t(out[1]));
                t.encodeLength[u] = 2;
            }
        }
        iconv_close(enc);
    });
    return t;
}

} // namespace

Cp932Encoded encodeCp932(QStringView text)
{
    const EncodeTables &t = encodeTables();
    Cp932Encoded result;
    const qsizetype n = text.size();
    result.bytes.resize(n * 2);
    char *out = result.bytes.data();
    qsizetype w = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        const uint8_t len = t.encodeLength[u];
        if (len == 1 || u == 0) {
            out[w++] = char(t.encode[u]);
        } else if (len == 2) {
            out[w++] = char(t.encode[u] >> 8);
            out[w++] = char(t.encode[u] & 0xFF);
        } else {
            // Not encodable: a surrogate pair counts as one character.
            const qsizetype width =
                (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) ? 2 : 1;
            const QStringView ch = text.mid(i, width);
            if (!result.unmappable.contains(ch))
                result.unmappable += ch;
            out[w++] = '?';
            i += width - 1;
        }
    }
    result.bytes.truncate(w);
    return result;
}

namespace {

// Copies the run of ASCII bytes at in (up to end; with StopAtCr a CR ends it too) to dst, one
// unit a byte, and gives the bytes copied. 16 bytes go at once where the processor can: all 16
// units are stored, those after the run's end to be written over, so dst must have room for as
// many units as there are bytes from in to end (decoding never gives more units than bytes).
template <bool StopAtCr>
[[gnu::always_inline]] inline qsizetype copyAsciiRun(const uchar *in, const uchar *end, char16_t *dst)
{
    const uchar *p = in;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i cr = _mm_set1_epi8('\r');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // The high bit of each byte that ends the run: a byte of 0x80 or more, or a CR.
        const __m128i stops = StopAtCr ? _mm_or_si128(v, _mm_cmpeq_epi8(v, cr)) : v;
        const int mask = _mm_movemask_epi8(stops);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + 8), _mm_unpackhi_epi8(v, zero));
        if (mask)
            return p - in + __builtin_ctz(unsigned(mask));
        p += 16;
        dst += 16;
    }
#endif
    while (p < end && *p < 0x80 && (!StopAtCr || *p != '\r'))
        *dst++ = *p++;
    return p - in;
}

// Decodes bytes into dst, which has room for bytes.size() units (one more with SplitLines), and
// returns the units written. With SplitLines a CR, or CR LF, is not copied: lineEnd(w) is told
// where the line ended and gives where the text goes on.
template <bool SplitLines, typename LineEnd> qsizetype decodeInto(QByteArrayView bytes, char16_t *dst, LineEnd lineEnd)
{
    const DecodeTables &t = decodeTables();
    const char16_t *pairs = t.decode.data();
    const auto *in = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype w = 0;
    qsizetype i = 0;
    while (i < n) {
        // Runs of ASCII, most of a record's bytes, take one unit a byte and no table.
        uchar b = in[i];
        if (b < 0x80 && (!SplitLines || b != '\r')) {
            const qsizetype run = copyAsciiRun<SplitLines>(in + i, in + n, dst + w);
            i += run;
            w += run;
            if (i == n)
                return w;
            b = in[i];
        }
        if constexpr (SplitLines) {
            // A line end, and the empty lines that often follow it, without going round.
            while (b == '\r') {
                w = lineEnd(w);
                ++i;
                if (i < n && in[i] == '\n')
                    ++i;
                if (i == n)
                    return w;
                b = in[i];
            }
            if (b < 0x80)
                continue;
        }
        if (t.isLead[b]) {
            if (i + 1 < n) {
                const char16_t u = pairs[b << 8 | in[i + 1]];
                if (u) {
                    dst[w++] = u;
                    i += 2;
                    continue;
                }
            }
            dst[w++] = 0xFFFD;
        } else {
            dst[w++] = t.single[b];
        }
        ++i;
    }
    return w;
}

// The lines of decoded text as views into it; with a 0 after each line, where its line end was.
template <bool Terminated>
qsizetype decodeLines(QByteArrayView bytes, char16_t *dst, QVarLengthArray<QStringView, 64> &lines)
{
    lines.clear();
    qsizetype start = 0;
    qsizetype w = decodeInto<true>(bytes, dst, [&](qsizetype end) {
        lines.append(QStringView(dst + start, end - start));
        if constexpr (Terminated)
            dst[end++] = 0;
        start = end;
        return end;
    });
    if (start < w) {
        lines.append(QStringView(dst + start, w - start));
        if constexpr (Terminated)
            dst[w++] = 0;
    }
    return w;
}

} // namespace

QString decodeCp932(QByteArrayView bytes)
{
    QString out;
    out.resize(bytes.size());
    out.truncate(decodeInto<false>(bytes, reinterpret_cast<char16_t *>(out.data()), [](qsizetype w) { return w; }));
    return out;
}

void decodeCp932Lines(QByteArrayView bytes, QVarLengthArray<char16_t, 8192> &text,
                      QVarLengthArray<QStringView, 64> &lines)
{
    text.resize(bytes.size());
    // The text never grows past its first size, so views taken while decoding stay valid.
    text.resize(decodeLines<false>(bytes, text.data(), lines));
}

qsizetype decodeCp932TerminatedLines(QByteArrayView bytes, char16_t *text, QVarLengthArray<QStringView, 64> &lines)
{
    return decodeLines<true>(bytes, text, lines);
}

QString unmappableCp932(QStringView text)
{
    return encodeCp932(text).unmappable;
}

} // namespace store
