#include "store/cp932.h"
#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <iconv.h>
#include <ios>

using store::decodeCp932;
using store::encodeCp932;

namespace {

struct Row
{
    const char16_t *text;
    QByteArray bytes;
    bool roundTrips; // false for the one-way look-alikes
};

QString s(const char16_t *t)
{
    return QString::fromUtf16(t);
}

} // namespace

TEST(Cp932, TableOfWindowsMappings)
{
    const Row rows[] = {
        {u"A", QByteArray("A"), true},          {u"\\", QByteArray("\x5C"), true},
        {u"~", QByteArray("\x7E"), true},       {u"あ", QByteArray("\x82\xA0"), true},
        {u"～", QByteArray("\x81\x60"), true},  // U+FF5E is what 81 60 decodes to
        {u"〜", QByteArray("\x81\x60"), false}, // U+301C WAVE DASH, one way
        {u"－", QByteArray("\x81\x7C"), true},  // U+FF0D
        {u"−", QByteArray("\x81\x7C"), false},  // U+2212 MINUS SIGN, one way
        {u"―", QByteArray("\x81\x5C"), true},   // U+2015
        {u"①", QByteArray("\x87\x40"), true},   {u"㈱", QByteArray("\x87\x8A"), true},
        {u"髙", QByteArray("\xFB\xFC"), true},  {u"ｶﾞ", QByteArray("\xB6\xDE"), true},
        {u"ﾒﾓ", QByteArray("\xD2\xD3"), true},  {u"■□", QByteArray("\x81\xA1\x81\xA0"), true},
        {u"纊", QByteArray("\xFA\x5C"), true}, // NEC-selected ED 40 reads as the same character
        {u"￥", QByteArray("\x81\x8F"), true},
    };
    for (const Row &r : rows) {
        const auto enc = encodeCp932(s(r.text));
        EXPECT_TRUE(enc.ok()) << QString::fromUtf16(r.text).toStdString();
        EXPECT_EQ(enc.bytes, r.bytes) << QString::fromUtf16(r.text).toStdString();
        if (r.roundTrips) {
            EXPECT_EQ(decodeCp932(r.bytes), s(r.text)) << QString::fromUtf16(r.text).toStdString();
        }
    }
    EXPECT_EQ(decodeCp932(QByteArray("\xED\x40")), s(u"纊"));
}

TEST(Cp932, UnmappableCharactersAreReportedNotHidden)
{
    const auto enc = encodeCp932(s(u"吉𠮷田😀田"));
    EXPECT_FALSE(enc.ok());
    EXPECT_EQ(enc.unmappable, s(u"𠮷😀"));
    EXPECT_EQ(store::unmappableCp932(s(u"普通の文字")), QString());
}

TEST(Cp932, InvalidBytesDecodeToReplacementCharacters)
{
    EXPECT_EQ(decodeCp932(QByteArray("\xA0"
                                     "a")),
              s(u"\uFFFDa"));
    EXPECT_EQ(decodeCp932(QByteArray("a\x82")), s(u"a\uFFFD"));    // lead byte at the end
    EXPECT_EQ(decodeCp932(QByteArray("\x82\x20")), s(u"\uFFFD ")); // bad trail byte
}

// Every double-byte sequence decodes as the system converter decodes it on its own: one code
// unit where it gives exactly one, the replacement character (then the trail byte on its own)
// where it gives none or more.
TEST(Cp932, EveryDoubleByteSequenceMatchesTheSystemConverter)
{
    iconv_t dec = iconv_open("UTF-16LE", "CP932");
    ASSERT_NE(dec, iconv_t(-1));
    int valid = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            char in[2] = {char(lead), char(trail)};
            char out[8];
            char *inp = in, *outp = out;
            size_t inLeft = 2, outLeft = sizeof out;
            iconv(dec, nullptr, nullptr, nullptr, nullptr);
            const bool one =
                iconv(dec, &inp, &inLeft, &outp, &outLeft) != size_t(-1) && inLeft == 0 && sizeof out - outLeft == 2;
            const QString got = decodeCp932(QByteArray(in, 2));
            if (one) {
                ++valid;
                const char16_t u = char16_t(uint8_t(out[0]) | uint8_t(out[1]) << 8);
                ASSERT_EQ(got, QString(QChar(u))) << std::hex << lead << ' ' << trail;
            } else {
                ASSERT_FALSE(got.isEmpty());
                ASSERT_EQ(got.front(), QChar(0xFFFD)) << std::hex << lead << ' ' << trail;
            }
        }
    }
    iconv_close(dec);
    EXPECT_GT(valid, 7000); // JIS X 0208 and the Windows extensions
}

// ASCII runs are copied many bytes at a time: runs of every length around that stride, ended by a
// double-byte character, a lone CR, CR LF, a half-width kana or a lead byte with a bad trail,
// decode as one byte at a time would, alone and split into lines.
TEST(Cp932, AsciiRunsOfEveryLengthDecodeAndSplitExactly)
{
    const struct
    {
        QByteArray bytes;
        QString text;
    } ends[] = {
        {"\x8E\x52", s(u"山")}, {"\r", QStringLiteral("\r")}, {"\r\n", QStringLiteral("\r\n")},
        {"\xB6", s(u"ｶ")},      {"\x82 ", s(u"\uFFFD ")},
    };
    for (int length = 0; length <= 40; ++length) {
        for (const auto &end : ends) {
            QByteArray bytes;
            QString text;
            for (int i = 0; i < length; ++i) {
                bytes += char('a' + i % 26);
                text += QLatin1Char(char('a' + i % 26));
            }
            // The same run once more after the end, so runs start on every alignment.
            bytes += end.bytes + bytes + "\n";
            text += end.text + text + QLatin1Char('\n');
            ASSERT_EQ(decodeCp932(bytes), text) << length;

            QStringList expected;
            for (const QString &line : text.split(QStringLiteral("\r\n")))
                expected += line.split(QLatin1Char('\r'));
            if (expected.last().isEmpty())
                expected.removeLast();
            QVarLengthArray<char16_t, 8192> units;
            QVarLengthArray<QStringView, 64> views;
            store::decodeCp932Lines(bytes, units, views);
            QStringList lines;
            for (QStringView v : views)
                lines += v.toString();
            ASSERT_EQ(lines, expected) << length;

            QList<char16_t> terminated(bytes.size() + 1, u'x');
            store::decodeCp932TerminatedLines(bytes, terminated.data(), views);
            lines.clear();
            for (QStringView v : views) {
                lines += v.toString();
                ASSERT_EQ(v.data()[v.size()], QChar(0)) << length; // each line ends in a 0
            }
            ASSERT_EQ(lines, expected) << length;
        }
    }
}
