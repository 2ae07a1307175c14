/*
 * Parses typed postal codes into bare digits, formats seven digits with a dash, and folds address
 * text into a byte key used for comparison. splitCode does the shared scan for NormalizePostalCode
 * and PostalCodeDigits, which differ only in how many digits and which dash positions they accept.
 * AddressKey applies NFKC and then runs AppendAddressKey, which the table code also calls directly
 * on its stored UTF-8.
 */
#include "links/postal/postalcode.h"

#include "store/textforms.h"

namespace links::postal {

namespace {

bool isBlank(char16_t c)
{
    // ASCII blank, ideographic blank and tab all count as blanks, both before the code and between
    // its digits.
    return c == u' ' || c == u'　' || c == u'\t';
}

int digitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'０' && c <= u'９')
        return c - u'０';
    return -1;
}

// Digits with the positions of dashes between them; false on any other character.
bool splitCode(const QString &text, QString &digits, QList<int> &dashesAfter)
{
    QStringView view(text);
    view = view.trimmed();
    qsizetype i = 0;
    // Only leading blanks and 〒 are skipped; a 〒 after that falls through to the final branch and
    // makes the text invalid.
    while (i < view.size() && (isBlank(view[i].unicode()) || view[i] == u'〒'))
        ++i;
    for (; i < view.size(); ++i) {
        const char16_t c = view[i].unicode();
        if (const int d = digitValue(c); d >= 0)
            digits.append(QChar(u'0' + d));
        else if (store::isDash(QChar(c)))
            dashesAfter.append(int(digits.size()));
        else if (isBlank(c))
            continue;
        else
            return false;
    }
    return true;
}

} // namespace

QString NormalizePostalCode(const QString &text)
{
    QString digits;
    QList<int> dashes;
    if (!splitCode(text, digits, dashes) || digits.size() != 7)
        return {};
    // No dash is accepted, but two dashes or a dash anywhere except after the third digit
    // ("1000-001" gives 4) reject the code.
    if (dashes.size() > 1 || (dashes.size() == 1 && dashes.front() != 3))
        return {};
    return digits;
}

QString PostalCodeDigits(const QString &text)
{
    QString digits;
    QList<int> dashes;
    if (!splitCode(text, digits, dashes) || digits.isEmpty() || digits.size() > 7)
        return {};
    return digits;
}

QString FormatPostalCode(const QString &digits)
{
    // Anything but exactly seven characters passes through unchanged, including partial or already
    // dashed codes.
    if (digits.size() != 7)
        return digits;
    return digits.left(3) + QLatin1Char('-') + digits.mid(3);
}

void AppendAddressKey(const char *s, qsizetype n, QByteArray &out)
{
    const auto *u = reinterpret_cast<const unsigned char *>(s);
    qsizetype run = 0; // start of the bytes copied unchanged
    auto flush = [&](qsizetype i) {
        if (i > run)
            out.append(s + run, i - run);
    };
    // Bytes are copied in runs and flushed only where something is dropped or replaced, so
    // unchanged text costs one append per run.
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = u[i];
        if (c == ' ' || c == '\t') {
            flush(i);
            run = ++i;
            continue;
        }
        // The i + 2 < n test keeps the three-byte sequence inside the buffer before its
        // continuation bytes are read.
        if (c == 0xE3 && i + 2 < n) {
            // U+3000 ideographic blank: dropped; ヶ U+30F6 → ケ U+30B1, ヵ U+30F5 → カ U+30AB.
            if (u[i + 1] == 0x80 && u[i + 2] == 0x80) {
                flush(i);
                run = i += 3;
                continue;
            }
            if (u[i + 1] == 0x83 && (u[i + 2] == 0xB6 || u[i + 2] == 0xB5)) {
                flush(i);
                out.append('\xE3').append('\x82').append(u[i + 2] == 0xB6 ? '\xB1' : '\xAB');
                run = i += 3;
                continue;
            }
        }
        if (c == 0xEF && i + 2 < n && (u[i + 1] == 0xBC || u[i + 1] == 0xBD)) {
            // U+FF01..U+FF5E full-width ASCII → U+0021..U+007E.
            const int cp = 0xF000 | ((u[i + 1] & 0x3F) << 6) | (u[i + 2] & 0x3F);
            if (cp >= 0xFF01 && cp <= 0xFF5E) {
                flush(i);
                out.append(char(cp - 0xFF01 + 0x21));
                run = i += 3;
                continue;
            }
        }
        ++i;
    }
    flush(n);
}

QByteArray AddressKey(const QString &address)
{
    // NFKC already folds full-width ASCII, half-width kana and the ideographic blank; the byte
    // pass then removes blanks and maps the small ケ and カ, which NFKC leaves alone.
    const QByteArray utf8 = address.normalized(QString::NormalizationForm_KC).toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    AppendAddressKey(utf8.constData(), utf8.size(), out);
    return out;
}

} // namespace links::postal
