#include "listops/keyword.h"

#include "store/cp932.h"
#include "store/record.h"

#include <gtest/gtest.h>

using namespace listops;

namespace {

struct MatchCase
{
    const char *keyword;
    const char *searched;
    bool expected;
};

TEST(KeywordMatch, FormsHalvesAndEmptyHalves)
{
    const MatchCase cases[] = {
        // widths and cases made from the half as typed
        {"abc", "xxabcxx", true},
        {"abc", "ABC", true},
        {"abc", "Abc", true},
        {"abc", "ａｂｃ", true},
        {"abc", "ＡＢＣ", false}, // full width and upper case at once: a mixed form
        {"abc", "aBc", false},
        {"ＡＢＣ", "ABC", true},
        {"ＡＢＣ", "ａｂｃ", true},
        {"ＡＢＣ", "abc", false},
        {"aBc", "Abc", true}, // proper case
        {"aBc", "abC", false},
        {"１２３", "123", true},
        {"123", "１２３", true},
        // kana kinds and widths
        {"ヤマダ", "やまだ", true},
        {"やまだ", "ヤマダ", true},
        {"ﾔﾏﾀﾞ", "ヤマダ", true},
        {"ヤマダ", "ﾔﾏﾀﾞ", true},
        {"ﾔﾏﾀﾞ", "やまだ", false}, // half-width katakana to hiragana is two steps
        {"やまだ", "ﾔﾏﾀﾞ", false},
        // two halves: each looked for by itself, in any order and distance
        {"山田 太郎", "太郎と山田", true},
        {"山田 太郎", "山田花子", false},
        {"山田 太郎", "山田太郎", true},
        {"東京 港区 芝", "東京都港区 芝", true}, // the second half keeps its blank
        {"東京 港区 芝", "東京都港区芝", false},
        // empty halves: found in every non-empty text, in no empty one
        {" ", "x", true},
        {" ", "", false},
        {" 山田", "山田", true},
        {"山田 ", "x山田", true},
        {" 山田", "佐藤", false},
        {"", "x", true},
        {"港区", "", false},
    };
    for (const MatchCase &c : cases) {
        const QString keyword = QString::fromUtf8(c.keyword);
        const QString searched = QString::fromUtf8(c.searched);
        EXPECT_EQ(KeywordMatch(keyword, searched), c.expected) << c.keyword << " in " << c.searched;
    }
}

TEST(KeywordMatch, EightFormsAreMadeFromTheHalfAsTyped)
{
    const QStringList forms = keywordForms(QStringLiteral("aBｶﾞ"));
    const QStringList expected = {
        QStringLiteral("aBｶﾞ"), QStringLiteral("aBｶﾞ"), QStringLiteral("ａＢガ"), QStringLiteral("abｶﾞ"),
        QStringLiteral("ABｶﾞ"), QStringLiteral("Abｶﾞ"), QStringLiteral("aBｶﾞ"),   QStringLiteral("aBｶﾞ"),
    };
    EXPECT_EQ(forms, expected);
    EXPECT_EQ(normalizeKeyword(QStringLiteral("東京　港区")), QStringLiteral("東京 港区"));
}

TEST(SearchedText, EntryTextRunsAllLinesTogether)
{
    // Blanks go first, so a blank between CR and LF still lets the pair go; a lone LF stays.
    const QString text =
        entrySearchText(QStringLiteral("■  山田 太郎"), QStringLiteral("a b\r\nc　d\re\nf\r \ng\r\r\nh"));
    EXPECT_EQ(text, QStringLiteral("■山田太郎abcde\nfgh"));
}

TEST(SearchedText, EachPositionOfTheConditionalCheckFieldList)
{
    store::AddressRecord r;
    r[store::PostalCode] = QStringLiteral("100-0001");
    r[store::Address1] = QStringLiteral("東京都港区");
    r[store::Address2] = QStringLiteral("芝 1-2");
    r[store::Company] = QStringLiteral("株式会社　マル");
    r[store::Name1] = QStringLiteral("山田太郎");
    r[store::Name2] = QStringLiteral("花子");
    r[store::Phone1] = QStringLiteral("03-1111");
    r[store::Phone2] = QStringLiteral("090-2222");
    r[store::Mail] = QStringLiteral("a@b.jp");
    r[store::Url] = QStringLiteral("http://x");
    r[store::Data1] = QStringLiteral("d1");
    r[store::Data2] = QStringLiteral("a,b");
    for (int i = store::Data3; i <= store::Data10; ++i)
        r[i] = QStringLiteral("d") + QString::number(i - store::Data1 + 1);
    r[store::IndexMark] = QStringLiteral("や");
    r[store::Memo1] = QStringLiteral("m1\r\nm 2");
    r[store::Memo2] = QStringLiteral("n1\r\nn2");
    const QString content = store::recordLines(r).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const QString name = QStringLiteral("■  山田太郎");

    const QStringList expected = {
        QString(), // position 0 checked below
        QStringLiteral("や"),
        QStringLiteral("100-0001"),
        QStringLiteral("東京都港区芝1-2"),
        QStringLiteral("株式会社マル"),
        QStringLiteral("山田太郎"),
        QStringLiteral("花子"),
        QStringLiteral("03-1111 090-2222"),
        QStringLiteral("a@b.jp"),
        QStringLiteral("http://x"),
        QStringLiteral("m1 m2"),
        QStringLiteral("n1 n2"),
        QStringLiteral("d1"),
        QStringLiteral("a#$%&b"),
        QStringLiteral("d3"),
        QStringLiteral("d4"),
        QStringLiteral("d5"),
        QStringLiteral("d6"),
        QStringLiteral("d7"),
        QStringLiteral("d8"),
        QStringLiteral("d9"),
        QStringLiteral("d10"),
    };
    ASSERT_EQ(expected.size(), kCheckFieldCount);
    for (int p = 1; p < kCheckFieldCount; ++p)
        EXPECT_EQ(checkSearchText(p, name, content), expected[p]) << "position " << p;

    // Reading from the bytes decodes only what a position needs, with the same result; lone
    // LFs in the first lines make it read further.
    const QString withLoneLf = QStringLiteral("a\nb\nc\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n") + content;
    for (const QString &text : {content, withLoneLf}) {
        const QByteArray bytes = store::encodeCp932(text).bytes;
        for (int p = 0; p < kCheckFieldCount; ++p)
            EXPECT_EQ(checkSearchTextOfBytes(p, name, bytes), checkSearchText(p, name, text)) << "position " << p;
    }

    const QString all = checkSearchText(0, name, content);
    EXPECT_TRUE(all.startsWith(QStringLiteral("■山田太郎100-0001\r\n東京都港区\r\n芝1-2\r\n株式会社マル\r\n")));
    EXPECT_FALSE(all.contains(QLatin1Char(' ')));
    EXPECT_TRUE(all.contains(QStringLiteral("[TextEnd]\r\n")));
}

TEST(SearchedText, MissingLinesAndMissingMemoMarkerAreEmpty)
{
    const QString shortFile = QStringLiteral("100-0001\r\n東京都\r\n");
    EXPECT_EQ(checkSearchText(5, QStringLiteral("■  x"), shortFile), QString());
    EXPECT_EQ(checkSearchText(7, QStringLiteral("■  x"), shortFile), QStringLiteral(" "));
    EXPECT_EQ(checkSearchText(11, QStringLiteral("■  x"), shortFile), QString());
    EXPECT_EQ(checkSearchText(10, QStringLiteral("■  x"), shortFile), QString());
    EXPECT_EQ(checkSearchText(3, QStringLiteral("■  x"), shortFile), QStringLiteral("東京都"));
    // The file name is looked at only by position 0.
    EXPECT_EQ(checkSearchText(5, QStringLiteral("■  山田"), QString()), QString());
}

} // namespace
