// The exchange files family programs hand to the address book, read forgivingly but never
// beyond reason: short, missing, hostile and oversize files.
#include "store/cp932.h"
#include "store/exchangefiles.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace store;
using testsupport::cp932;

namespace {

// In the expected values, memo lines are joined with CR LF.
const QString kCrLf = QStringLiteral("\r\n");

// The 23 lines of a handed entry: line 1, then fields 0 to 21.
QStringList handedLines()
{
    QStringList lines{QStringLiteral("(not read)")};
    // The "#$%&" sequences come back as commas; for example, the first address reads "東京都港区芝1,2".
    // The empty entry is the field the test reads back as Phone2.
    lines << QStringLiteral("105-0014") << QStringLiteral("東京都港区芝1#$%&2") << QStringLiteral("ビル3F")
          << QStringLiteral("㈱マルベロ") << QStringLiteral("山田太郎") << QStringLiteral("山田花子")
          << QStringLiteral("03-1234-5678") << QString() << QStringLiteral("taro@example.jp")
          << QStringLiteral("http://example.jp");
    // d1 to d10 fill the data fields, so Data10 must read "d10".
    for (int i = 1; i <= 10; ++i)
        lines << QStringLiteral("d") + QString::number(i);
    lines << QStringLiteral("や") << QStringLiteral("メモ一行目#$%&続き");
    return lines;
}

} // namespace

TEST(ExchangeFiles, HandedRecordFieldsMemoAndHonorifics)
{
    testsupport::TempDir dir;
    struct Case
    {
        const char *name;
        QStringList tail; // lines after line 23
        QString memo1;
        bool honorificsGiven;
        QString honorific1, honorific2;
    };
    // The first memo line as it reads back, with its marker turned into a comma.
    const QString memoStart = QStringLiteral("メモ一行目,続き");
    // An empty memo line ends the joined memo with CR LF. After [TextEnd], an empty first line
    // gives the default honorific and "-" gives an empty second one. A missing line also leaves
    // the default in place. Without [TextEnd], every tail line joins the memo.
    const Case cases[] = {
        {"no lines after the fields", {}, memoStart, false, kDefaultHonorific, kDefaultHonorific},
        {"memo lines, nothing after [TextEnd]",
         {QStringLiteral("二行目#$%&x"), QString(), QStringLiteral("[TextEnd]")},
         memoStart + kCrLf + QStringLiteral("二行目,x") + kCrLf,
         false,
         kDefaultHonorific,
         kDefaultHonorific},
        {"an empty line after [TextEnd] is 様",
         {QStringLiteral("[TextEnd]"), QString(), QStringLiteral("-")},
         memoStart,
         true,
         kDefaultHonorific,
         QString()},
        {"both honorifics",
         {QStringLiteral("[TextEnd]"), QStringLiteral("御中"), QStringLiteral("殿")},
         memoStart,
         true,
         QStringLiteral("御中"),
         QStringLiteral("殿")},
        {"one honorific line only",
         {QStringLiteral("[TextEnd]"), QStringLiteral("先生")},
         memoStart,
         true,
         QStringLiteral("先生"),
         kDefaultHonorific},
        {"no [TextEnd]: the memo runs to the end",
         {QStringLiteral("二行目")},
         memoStart + kCrLf + QStringLiteral("二行目"),
         false,
         kDefaultHonorific,
         kDefaultHonorific},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The file is written again for each case, so no case sees the lines of another.
        dir.writeLines(QStringLiteral("tiv5r.sys"), handedLines() + c.tail);
        const auto handed = ReadHandedRecord(dir.path(QStringLiteral("tiv5r.sys")));
        ASSERT_TRUE(handed.has_value());
        EXPECT_EQ(handed->record[PostalCode], QStringLiteral("105-0014"));
        EXPECT_EQ(handed->record[Address1], QStringLiteral("東京都港区芝1,2"));
        EXPECT_EQ(handed->record[Phone2], QString());
        EXPECT_EQ(handed->record[Data10], QStringLiteral("d10"));
        EXPECT_EQ(handed->record[IndexMark], QStringLiteral("や"));
        EXPECT_EQ(handed->record[Memo1], c.memo1);
        EXPECT_EQ(handed->record[Memo2], QString());
        EXPECT_EQ(handed->honorificsGiven, c.honorificsGiven);
        EXPECT_EQ(handed->record.honorific1, c.honorific1);
        EXPECT_EQ(handed->record.honorific2, c.honorific2);
    }
}

TEST(ExchangeFiles, ShortMissingAndHostileFilesReadAsNothing)
{
    testsupport::TempDir dir;
    const QString path = dir.path(QStringLiteral("tiv5r.sys"));
    EXPECT_FALSE(ReadHandedRecord(path).has_value()) << "missing";
    // Only 22 lines, one short of the 23 a handed entry needs.
    dir.writeLines(QStringLiteral("tiv5r.sys"), handedLines().mid(0, 22));
    EXPECT_FALSE(ReadHandedRecord(path).has_value()) << "one line short of the memo";
    dir.writeBytes(QStringLiteral("tiv5r.sys"), QByteArray());
    EXPECT_FALSE(ReadHandedRecord(path).has_value()) << "empty";

    // A folder, a device and a file over the limit are not exchange files.
    QDir().mkpath(dir.path(QStringLiteral("pSelectCW.sys")));
    EXPECT_FALSE(ReadFirstExchangeLine(dir.path(QStringLiteral("pSelectCW.sys"))).has_value());
    // A link to /dev/zero stands for a device whose reading would never end.
    QFile::link(QStringLiteral("/dev/zero"), dir.path(QStringLiteral("snpC.sys")));
    EXPECT_FALSE(ReadPostalAnswer(dir.path(QStringLiteral("snpC.sys"))).has_value());
    {
        QFile big(dir.path(QStringLiteral("pSelectCWreq.sys")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write("x\r\n");
        // resize fills the file with zeros up to one byte past the limit.
        ASSERT_TRUE(big.resize(kExchangeFileLimit + 1));
    }
    EXPECT_FALSE(ReadFirstExchangeLine(dir.path(QStringLiteral("pSelectCWreq.sys"))).has_value());

    // Binary junk with NULs, lone LFs and bytes code page 932 cannot decode still reads as
    // lines, each undecodable byte one replacement character, without overrunning anything.
    QByteArray junk("\x81\r\n\0\xFD\xA0"
                    "ab\ncd\r",
                    13);
    // Thirty more CR LF lines of single high bytes make sure the file has enough lines to be read.
    for (int i = 0; i < 30; ++i)
        junk += QByteArray(1, char(0xFF - i)) + "\r\n";
    dir.writeBytes(QStringLiteral("tiv5r.sys"), junk);
    const auto handed = ReadHandedRecord(path);
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(handed->record[PostalCode], QString(QChar(0)) + QString(2, QChar(0xFFFD)) + QStringLiteral("ab\ncd"));
}

TEST(ExchangeFiles, FirstLinesAndThePostalAnswer)
{
    testsupport::TempDir dir;
    const QString cw = dir.path(QStringLiteral("pSelectCW.sys"));
    dir.writeLines(QStringLiteral("pSelectCW.sys"),
                   {QStringLiteral("Dorvalis2[Wendaloomアプリ]"), QStringLiteral("x")});
    EXPECT_EQ(ReadFirstExchangeLine(cw), QStringLiteral("Dorvalis2[Wendaloomアプリ]"));
    dir.writeLines(QStringLiteral("pSelectCW.sys"), {QString(), QStringLiteral("x")});
    // A file that exists but whose first line is empty gives no name at all.
    EXPECT_FALSE(ReadFirstExchangeLine(cw).has_value()) << "an empty first line names nothing";
    dir.writeBytes(QStringLiteral("pSelectCW.sys"), cp932(QStringLiteral("末尾に改行なし")));
    EXPECT_EQ(ReadFirstExchangeLine(cw), QStringLiteral("末尾に改行なし"));

    const QString snp = dir.path(QStringLiteral("snpC.sys"));
    dir.writeLines(QStringLiteral("snpC.sys"), {QStringLiteral("100-0005"), QStringLiteral("東京都千代田区丸の内")});
    auto answer = ReadPostalAnswer(snp);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->postalCode, QStringLiteral("100-0005"));
    EXPECT_EQ(answer->address, QStringLiteral("東京都千代田区丸の内"));
    // When the file has only one line, the postal answer still comes back, with an empty address.
    dir.writeLines(QStringLiteral("snpC.sys"), {QStringLiteral("100-0005")});
    answer = ReadPostalAnswer(snp);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->address, QString());
}

// The readers of line 1 (and 2) decode only those lines; what they give is what the whole file
// decoded and split gives, also where a line ends in half a pair or holds a lone LF.
TEST(ExchangeFiles, FirstLinesAreThoseOfTheWholeFile)
{
    testsupport::TempDir dir;
    const QString path = dir.path(QStringLiteral("snpC.sys"));
    // 5002 lines make a file far longer than the two lines that are read, and it must still agree
    // with the whole decode.
    QByteArray many = cp932(QStringLiteral("〒100-0005\r\n丸の内\r\n"));
    for (int i = 0; i < 5000; ++i)
        many += "\x82\xA0,#$%&\r\n";
    const QByteArray cases[] = {
        QByteArray("\x81\r\n\x82\n\x9F\r\x88\xA0"), // half pairs before CR and LF, a pair after a lone CR
        QByteArray("a\nb\r\r\nc"),                  // a lone LF inside line 1, an empty line 2
        QByteArray("\x82\xA0\x82"),                 // no line end, half a pair at the end
        QByteArray("\r\n\r\n"),
        many,
    };
    for (const QByteArray &bytes : cases) {
        dir.writeBytes(QStringLiteral("snpC.sys"), bytes);
        const QStringList whole = splitLines(decodeCp932(bytes));
        const auto answer = ReadPostalAnswer(path);
        ASSERT_TRUE(answer.has_value()) << bytes.left(20).toHex().constData();
        EXPECT_EQ(answer->postalCode, whole.value(0)) << bytes.left(20).toHex().constData();
        EXPECT_EQ(answer->address, whole.value(1)) << bytes.left(20).toHex().constData();
        const auto first = ReadFirstExchangeLine(path);
        EXPECT_EQ(first.value_or(QString()), whole.value(0)) << bytes.left(20).toHex().constData();
        // There is no value exactly when the whole file's first line is empty; the "\r\n\r\n" case
        // shows this.
        EXPECT_EQ(first.has_value(), !whole.value(0).isEmpty());
        // readExchangeLines must give every line of the file, just as the whole decode and split
        // gives them.
        EXPECT_EQ(readExchangeLines(path).value_or(QStringList()), whole);
    }
}

TEST(ExchangeFiles, CalendarSelectionIsTheLineAndTwoEmptyLines)
{
    testsupport::TempDir dir;
    const QString line = QStringLiteral("山田太郎   [0:取引先]");
    ASSERT_TRUE(WriteCalendarSelection(dir.path(QStringLiteral("pSelect.sys")), line).ok());
    // The line is written in code page 932, followed by three CR LF pairs: its own line end and
    // two empty lines.
    EXPECT_EQ(dir.readBytes(QStringLiteral("pSelect.sys")), cp932(line) + "\r\n\r\n\r\n");
    // A name the code page cannot hold still goes over, as "?".
    ASSERT_TRUE(WriteCalendarSelection(dir.path(QStringLiteral("pSelect.sys")), QStringLiteral("𠮷田   [1:x]")).ok());
    // The character the code page cannot hold becomes a single "?", and the characters after it
    // keep their normal encoding.
    EXPECT_EQ(dir.readBytes(QStringLiteral("pSelect.sys")), QByteArray("?\x93\x63   [1:x]\r\n\r\n\r\n"));
}
