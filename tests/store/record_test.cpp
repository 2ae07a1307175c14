/*
 * Checks the record file format from end to end. WriteRecordFile lays an AddressRecord out as
 * CRLF-ended CP932 lines: field lines with commas stored as #$%&, a header line at index 12, memo
 * lines split by the <ﾒﾓ2> marker and closed by [TextEnd], then honorific lines. ReadRecordFile
 * and parseRecordLines turn such lines back into a record, and table cases cover damaged,
 * truncated and older layouts. The last two tests hold the file reader to the line parser for any
 * bytes, and check that the fields it returns behave as independent strings.
 */
#include "store/cp932.h"
#include "store/record.h"
#include "store/textfile.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <vector>

using namespace store;
using testsupport::cp932;

namespace {

// Encodes each line to CP932 and appends CRLF, which is how the writer ends every line, the last
// one included.
QByteArray fileOf(const QStringList &lines)
{
    QByteArray b;
    for (const QString &l : lines)
        b += cp932(l) + "\r\n";
    return b;
}

// A record that touches every field kind: a comma in Address1, an empty Phone2, memos with an
// inner and a trailing line break, and an empty second honorific.
AddressRecord sample()
{
    AddressRecord r;
    r[PostalCode] = QStringLiteral("105-0014");
    r[Address1] = QStringLiteral("東京都港区芝1,2");
    r[Address2] = QStringLiteral("ビル3F");
    r[Company] = QStringLiteral("㈱マルベロ");
    r[Name1] = QStringLiteral("山田太郎");
    r[Name2] = QStringLiteral("山田花子");
    r[Phone1] = QStringLiteral("03-1234-5678");
    r[Phone2] = QString();
    r[Mail] = QStringLiteral("taro@example.jp");
    r[Url] = QStringLiteral("https://example.jp");
    for (int i = Data1; i <= Data10; ++i)
        r[i] = QStringLiteral("d") + QString::number(i - Data1 + 1);
    r[IndexMark] = QStringLiteral("や");
    // Memo1 is written as two lines; Memo2's trailing CRLF shows up as an empty line before
    // [TextEnd].
    r[Memo1] = QStringLiteral("一行目\r\n二行目");
    r[Memo2] = QStringLiteral("メモ2\r\n");
    r.honorific1 = QStringLiteral("様");
    r.honorific2 = QString();
    return r;
}

} // namespace

TEST(RecordFile, WritesTheLayoutByteForByte)
{
    testsupport::TempDir dir;
    const QString path = dir.path(QStringLiteral("■  山田太郎"));
    ASSERT_TRUE(WriteRecordFile(path, sample()).ok());
    // Expected layout: twelve field lines, then the header, then d3 to d10 and the index mark,
    // making 22 lines. After them come Memo1's two lines, the marker, Memo2, an empty line from
    // its trailing break and [TextEnd]. Last are 様, an empty honorific written as "-", and eight
    // empty lines.
    const QByteArray expected = fileOf({QStringLiteral("105-0014"),
                                        QStringLiteral("東京都港区芝1#$%&2"),
                                        QStringLiteral("ビル3F"),
                                        QStringLiteral("㈱マルベロ"),
                                        QStringLiteral("山田太郎"),
                                        QStringLiteral("山田花子"),
                                        QStringLiteral("03-1234-5678"),
                                        QString(),
                                        QStringLiteral("taro@example.jp"),
                                        QStringLiteral("https://example.jp"),
                                        QStringLiteral("d1"),
                                        QStringLiteral("d2"),
                                        QStringLiteral("WendaloomTiv_Data File Ver4.0"),
                                        QStringLiteral("d3"),
                                        QStringLiteral("d4"),
                                        QStringLiteral("d5"),
                                        QStringLiteral("d6"),
                                        QStringLiteral("d7"),
                                        QStringLiteral("d8"),
                                        QStringLiteral("d9"),
                                        QStringLiteral("d10"),
                                        QStringLiteral("や"),
                                        QStringLiteral("一行目"),
                                        QStringLiteral("二行目"),
                                        QStringLiteral("<ﾒﾓ2>"),
                                        QStringLiteral("メモ2"),
                                        QString(),
                                        QStringLiteral("[TextEnd]"),
                                        QStringLiteral("様"),
                                        QStringLiteral("-"),
                                        QString(),
                                        QString(),
                                        QString(),
                                        QString(),
                                        QString(),
                                        QString(),
                                        QString(),
                                        QString()});
    EXPECT_EQ(dir.readBytes(QStringLiteral("■  山田太郎")), expected);
    // Reading the file back gives an equal record, so the escape, the memo split and the
    // honorifics all survive a round trip for this sample.
    EXPECT_EQ(ReadRecordFile(path), sample());
}

TEST(RecordFile, EmptyMemosAndLineBreaksInSingleLineFields)
{
    testsupport::TempDir dir;
    AddressRecord r;
    // CRLF and lone CR in a single-line field are both removed on write, so the field cannot push
    // the lines after it out of place.
    r[Name1] = QStringLiteral("A\r\nB\rC");
    const QString path = dir.path(QStringLiteral("x"));
    ASSERT_TRUE(WriteRecordFile(path, r).ok());
    const QStringList lines = *readTextLines(path);
    // 22 field and header lines, an empty Memo1 line, the marker, an empty Memo2 line, [TextEnd],
    // two honorific lines and eight trailing empty lines: 36 in all.
    ASSERT_EQ(lines.size(), 22 + 1 + 1 + 1 + 1 + 2 + 8);
    EXPECT_EQ(lines[4], QStringLiteral("ABC"));
    EXPECT_EQ(lines.mid(22, 4),
              (QStringList{QString(), QStringLiteral("<ﾒﾓ2>"), QString(), QStringLiteral("[TextEnd]")}));
    AddressRecord back = ReadRecordFile(path);
    EXPECT_EQ(back[Name1], QStringLiteral("ABC"));
    // An empty memo is written as one empty line and reads back as empty, not as a line break.
    EXPECT_EQ(back[Memo1], QString());
    EXPECT_EQ(back[Memo2], QString());
}

TEST(RecordFile, ReadingTable)
{
    const QString header = kRecordHeader;
    // Builds 22 valid leading lines: Name1 at index 4, the header at index 12 and nine empty field
    // lines; tail supplies the memo and honorific part.
    auto head = [&](QStringList tail) {
        QStringList l;
        for (int i = 0; i < 12; ++i)
            l << (i == 4 ? QStringLiteral("名前") : QString());
        l << header;
        for (int i = 0; i < 9; ++i)
            l << QString();
        return l + tail;
    };
    // A missing honorific line reads as 様 and a "-" line as empty. A [TextEnd] line ends the memos
    // even while Memo1 is being read. A second marker starts Memo2 afresh, so x and y are lost. A
    // full-width marker also splits. An empty file has no header, so it falls back to the older
    // layout, where Memo1 joins the empty Data1 and Data2 with CRLF and comes out as a lone
    // "\r\n".
    struct Case
    {
        const char *what;
        QStringList lines;
        QString memo1, memo2, h1, h2;
    } cases[] = {
        {"marker in full width splits the memo",
         head({QStringLiteral("a"), QStringLiteral("＜メモ２＞"), QStringLiteral("b"), QStringLiteral("[TextEnd]"),
               QStringLiteral("殿"), QStringLiteral("御中")}),
         QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("殿"), QStringLiteral("御中")},
        {"marker line inside memo1 moves later lines to memo2",
         head({QStringLiteral("a"), QStringLiteral("<ﾒﾓ2>"), QStringLiteral("x"), QStringLiteral("y"),
               QStringLiteral("<ﾒﾓ2>"), QStringLiteral("z"), QStringLiteral("[TextEnd]")}),
         QStringLiteral("a"), QStringLiteral("z"), QStringLiteral("様"), QStringLiteral("様")},
        {"a memo line [TextEnd] ends the memo; the next lines are honorifics",
         head({QStringLiteral("a"), QStringLiteral("[TextEnd]"), QStringLiteral("b"), QStringLiteral("<ﾒﾓ2>")}),
         QStringLiteral("a"), QString(), QStringLiteral("b"), QStringLiteral("<ﾒﾓ2>")},
        {"honorific lines left out",
         head({QStringLiteral("m"), QStringLiteral("<ﾒﾓ2>"), QString(), QStringLiteral("[TextEnd]")}),
         QStringLiteral("m"), QString(), QStringLiteral("様"), QStringLiteral("様")},
        {"empty honorific line reads as 様, dash as empty",
         head({QString(), QStringLiteral("<ﾒﾓ2>"), QString(), QStringLiteral("[TextEnd]"), QString(),
               QStringLiteral("-")}),
         QString(), QString(), QStringLiteral("様"), QString()},
        {"truncated before [TextEnd]", head({QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a\r\nb"),
         QString(), QStringLiteral("様"), QStringLiteral("様")},
        {"memo with a trailing line break",
         head({QStringLiteral("a"), QString(), QStringLiteral("<ﾒﾓ2>"), QString(), QStringLiteral("[TextEnd]")}),
         QStringLiteral("a\r\n"), QString(), QStringLiteral("様"), QStringLiteral("様")},
        {"escaped comma in a memo",
         head({QStringLiteral("1#$%&2"), QStringLiteral("<ﾒﾓ2>"), QString(), QStringLiteral("[TextEnd]")}),
         QStringLiteral("1,2"), QString(), QStringLiteral("様"), QStringLiteral("様")},
        {"empty file reads as the older layout",
         {},
         QStringLiteral("\r\n"),
         QString(),
         QStringLiteral("様"),
         QStringLiteral("様")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // parseRecordLines works on lines that are already decoded, so these cases need no file.
        const AddressRecord r = parseRecordLines(c.lines);
        EXPECT_EQ(r[Memo1], c.memo1);
        EXPECT_EQ(r[Memo2], c.memo2);
        EXPECT_EQ(r.honorific1, c.h1);
        EXPECT_EQ(r.honorific2, c.h2);
    }
}

TEST(RecordFile, OlderLayout)
{
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << QStringLiteral("f") + QString::number(i);
    // Index 12 is not the header, so the older layout applies. Only the first twelve lines are
    // fields and the later ones are ignored. Memo1 is built from Data1 and Data2, with each ';' in
    // Data2 becoming a CRLF while Data2 itself keeps it.
    lines << QStringLiteral("x") << QStringLiteral("a;b") << QStringLiteral("ignored") << QStringLiteral("ignored");
    const AddressRecord r = parseRecordLines(lines);
    EXPECT_EQ(r[Name1], QStringLiteral("f4"));
    EXPECT_EQ(r[Data1], QStringLiteral("x"));
    EXPECT_EQ(r[Data2], QStringLiteral("a;b"));
    EXPECT_EQ(r[Memo1], QStringLiteral("x\r\na\r\nb"));
    EXPECT_EQ(r[Data3], QString());
    EXPECT_EQ(r[Memo2], QString());
    // With no honorific lines, the first honorific defaults to 様.
    EXPECT_EQ(r.honorific1, QStringLiteral("様"));
}

TEST(RecordFile, CommaEscapeBothWays)
{
    testsupport::TempDir dir;
    AddressRecord r;
    r[Name1] = QStringLiteral("x");
    r[Address1] = QStringLiteral("A,B");
    // A literal #$%& is stored as it is, so it reads back as a comma.
    r[Company] = QStringLiteral("lit#$%&eral");
    const QString path = dir.path(QStringLiteral("x"));
    ASSERT_TRUE(WriteRecordFile(path, r).ok());
    EXPECT_EQ(readTextLines(path)->at(1), QStringLiteral("A#$%&B"));
    const AddressRecord back = ReadRecordFile(path);
    EXPECT_EQ(back[Address1], QStringLiteral("A,B"));
    EXPECT_EQ(back[Company], QStringLiteral("lit,eral")); // the escape itself cannot be stored
}

TEST(RecordFile, Summary)
{
    AddressRecord r = sample();
    // Name1 and honorific1 are joined by a space, then Name2 and its honorific the same way,
    // followed by postal code, both addresses, company, both phones, mail and URL. Each line ends
    // in CRLF, an empty Phone2 still gives its empty line, and the comma appears unescaped.
    EXPECT_EQ(RecordSummary(r),
              QStringLiteral("山田太郎 様\r\n山田花子 \r\n105-0014\r\n東京都港区芝1,2\r\nビル3F\r\n㈱マルベロ\r\n"
                             "03-1234-5678\r\n\r\ntaro@example.jp\r\nhttps://example.jp\r\n"));
    r[Name2].clear();
    // An empty Name2 drops its whole line, unlike an empty Phone2, so the postal code follows
    // Name1 directly.
    EXPECT_TRUE(RecordSummary(r).startsWith(QStringLiteral("山田太郎 様\r\n105-0014\r\n")));
}

TEST(RecordFile, ReadingAFileGivesWhatTheLinesOfItsTextGive)
{
    // The reader decodes a file once and cuts the fields out of that text; it must give exactly
    // what decoding, splitting and parsing the lines one by one gives, for any bytes.
    testsupport::TempDir dir;
    const QString path = dir.path(QStringLiteral("■  entry"));
    // Bytes of a record in the current layout, built from recordLines rather than from a file on
    // disk.
    const QByteArray recorded = fileOf(recordLines(sample()));
    std::vector<QByteArray> inputs = {
        recorded,
        recorded.left(recorded.size() - 2),            // no line end after the last line
        QByteArray(recorded).replace("\r\n", "\r"),    // lone CRs
        QByteArray(recorded).replace("\r\n", "\n"),    // LFs only: one long line
        QByteArray(recorded).replace("d3", "#$%&x#"),  // an escaped comma and a stray '#'
        recorded + QByteArray("\x82\xA0\x82", 3),      // a lead byte without its trail
        QByteArray("\x81\x7F\xFF\x80\xA0\xDF\r\n", 8), // invalid and single-byte kana
        fileOf({QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                QStringLiteral("山田"), QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g"),
                QStringLiteral("h"), QStringLiteral("i"), QStringLiteral("d1"), QStringLiteral("x;y;z")}),
        QByteArray(),
        QByteArray("\r\n\r\n\r", 5),
    };
    // And bytes of every kind, the same each run.
    quint32 seed = 17;
    // Two hundred copies of the recorded file, each with one to eight bytes (1 + n % 8)
    // overwritten by a linear congruential sequence with a fixed seed.
    for (int n = 0; n < 200; ++n) {
        QByteArray b = recorded;
        for (int k = 0; k < 1 + n % 8; ++k) {
            seed = seed * 1664525u + 1013904223u;
            // seed >> 8 modulo the size picks the position and seed >> 24 picks the new byte;
            // recorded is never empty, so the modulo is defined.
            b[qsizetype(seed >> 8) % b.size()] = char(seed >> 24);
        }
        inputs.push_back(b);
    }
    for (const QByteArray &bytes : inputs) {
        dir.writeBytes(QStringLiteral("■  entry"), bytes);
        // Reference result: decode the whole file, split it into lines, then parse; the file
        // reader must match this for every input.
        const AddressRecord byLines = parseRecordLines(splitLines(decodeCp932(bytes)));
        const AddressRecord read = ReadRecordFile(path);
        // On a mismatch the input is printed in hex so the case can be rebuilt.
        ASSERT_EQ(read, byLines) << bytes.toHex().toStdString();
    }
}

TEST(RecordFile, FieldsReadFromOneFileAreStringsOfTheirOwn)
{
    testsupport::TempDir dir;
    const QString path = dir.path(QStringLiteral("■  entry"));
    ASSERT_TRUE(WriteRecordFile(path, sample()).ok());
    // The fields come from a single file read; the checks below hold that each one is a terminated
    // QString whose edits stay in that field alone.
    AddressRecord r = ReadRecordFile(path);
    // Each ends as a string does.
    for (int i = 0; i < RecordFieldCount; ++i)
        EXPECT_EQ(r[i].utf16()[r[i].size()], 0) << i;
    // Changing one leaves the others as they were, also once the rest of the record is gone.
    r[Name1] += QStringLiteral("様方");
    // An in-place replace on one field must not show up in any other field or in a later read.
    r[Address1].replace(0, 3, QStringLiteral("大阪府"));
    QString phone = r[Phone1];
    // The record is dropped while a copy of Phone1 lives on, and then the copy is extended; it
    // must still hold its own text.
    r = AddressRecord();
    phone += QStringLiteral("（内線）");
    EXPECT_EQ(phone, QStringLiteral("03-1234-5678（内線）"));
    // A fresh read of the same file still gives the original values, so none of the edits above
    // reached what a later read returns.
    const AddressRecord again = ReadRecordFile(path);
    EXPECT_EQ(again[Name1], QStringLiteral("山田太郎"));
    EXPECT_EQ(again[Address1], QStringLiteral("東京都港区芝1,2"));
    // Editing a copied record leaves its source unchanged, while the copy's untouched fields still
    // hold the values that were read.
    AddressRecord changed = again;
    changed[Name1] += QStringLiteral("様方");
    EXPECT_EQ(again[Name1], QStringLiteral("山田太郎"));
    EXPECT_EQ(changed[Name1], QStringLiteral("山田太郎様方"));
    EXPECT_EQ(changed[Name2], QStringLiteral("山田花子"));
}
