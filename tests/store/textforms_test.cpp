/*
 * Table tests of the Japanese text conversions and the number readers. Each row gives one input
 * and the expected output of every conversion, so each conversion is checked against the same
 * inputs.
 */
#include "store/textforms.h"

#include <gtest/gtest.h>

using namespace store;

TEST(TextForms, TableOfJapaneseLocaleMappings)
{
    struct Row
    {
        const char16_t *in;
        const char16_t *full, *half, *lower, *upper, *proper, *hira, *kata;
    };
    // The rows show several rules. A half-width voiced mark joins the kana before it when that
    // kana can take one; otherwise it becomes a separate full-width mark, as in the last two rows.
    // A backslash widens to the full-width yen sign. Proper case capitalises a letter after any
    // non-letter, so "C:\x" becomes "C:\X". The small ヵ and ヶ have hiragana forms.
    const Row rows[] = {
        // in        full            half          lower       upper       proper      hiragana     katakana
        {u"abc Def", u"ａｂｃ　Ｄｅｆ", u"abc Def", u"abc def", u"ABC DEF", u"Abc Def", u"abc Def", u"abc Def"},
        {u"ＡＢＣ１", u"ＡＢＣ１", u"ABC1", u"ａｂｃ１", u"ＡＢＣ１", u"Ａｂｃ１", u"ＡＢＣ１", u"ＡＢＣ１"},
        {u"ｶﾞｷﾞﾊﾟｳﾞｱ", u"ガギパヴア", u"ｶﾞｷﾞﾊﾟｳﾞｱ", u"ｶﾞｷﾞﾊﾟｳﾞｱ", u"ｶﾞｷﾞﾊﾟｳﾞｱ", u"ｶﾞｷﾞﾊﾟｳﾞｱ", u"ｶﾞｷﾞﾊﾟｳﾞｱ",
         u"ｶﾞｷﾞﾊﾟｳﾞｱ"},
        {u"ガッコウ", u"ガッコウ", u"ｶﾞｯｺｳ", u"ガッコウ", u"ガッコウ", u"ガッコウ", u"がっこう", u"ガッコウ"},
        {u"ひらがなヴ", u"ひらがなヴ", u"ひらがなｳﾞ", u"ひらがなヴ", u"ひらがなヴ", u"ひらがなヴ", u"ひらがなゔ",
         u"ヒラガナヴ"},
        {u"C:\\x", u"Ｃ：￥ｘ", u"C:\\x", u"c:\\x", u"C:\\X", u"C:\\X", u"C:\\x", u"C:\\x"},
        {u"ヵヶ「ー」", u"ヵヶ「ー」", u"ヵヶ｢ｰ｣", u"ヵヶ「ー」", u"ヵヶ「ー」", u"ヵヶ「ー」", u"ゕゖ「ー」",
         u"ヵヶ「ー」"},
        {u"ﾎﾟﾝﾄﾞﾞ", u"ポンド゛", u"ﾎﾟﾝﾄﾞﾞ", u"ﾎﾟﾝﾄﾞﾞ", u"ﾎﾟﾝﾄﾞﾞ", u"ﾎﾟﾝﾄﾞﾞ", u"ﾎﾟﾝﾄﾞﾞ", u"ﾎﾟﾝﾄﾞﾞ"},
        {u"ﾏﾞ", u"マ゛", u"ﾏﾞ", u"ﾏﾞ", u"ﾏﾞ", u"ﾏﾞ", u"ﾏﾞ", u"ﾏﾞ"},
    };
    auto q = [](const char16_t *t) { return QString::fromUtf16(t); };
    for (const Row &r : rows) {
        const QString in = q(r.in);
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(toFullWidth(in), q(r.full));
        EXPECT_EQ(toHalfWidth(in), q(r.half));
        EXPECT_EQ(toLowerCase(in), q(r.lower));
        EXPECT_EQ(toUpperCase(in), q(r.upper));
        EXPECT_EQ(toProperCase(in), q(r.proper));
        EXPECT_EQ(katakanaToHiragana(in), q(r.hira));
        EXPECT_EQ(hiraganaToKatakana(in), q(r.kata));
    }
}

TEST(TextForms, NumberOfText)
{
    struct Row
    {
        const char16_t *text;
        double value;
    } rows[] = {
        {u"12", 12}, {u"  12abc", 12}, {u"10.5pt", 10.5}, {u"1 2", 12},    {u"", 0},
        {u"abc", 0}, {u"-3", -3},      {u"１２", 0},      {u"3.5.1", 3.5}, {u"   2", 2},
    };
    for (const Row &r : rows)
        EXPECT_DOUBLE_EQ(numberOfText(QString::fromUtf16(r.text)), r.value) << QString::fromUtf16(r.text).toStdString();
    EXPECT_EQ(wholeNumberOfText(QStringLiteral("10.9")), 10);
    // The fraction is cut off, so 10.9 gives 10. A value too large for int is clamped to
    // 2147483647.
    EXPECT_EQ(wholeNumberOfText(QStringLiteral("99999999999999")), 2147483647);
}
