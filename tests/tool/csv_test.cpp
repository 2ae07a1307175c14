// The CSV layout and the export.
#include "platform/testing/recordingdesktop.h"
#include "store/textfile.h"
#include "tests/tool/toolfixture.h"
#include "tool/csvlayout.h"
#include "tool/exporter.h"
#include "tool/toolmessages.h"

#include <QFileInfo>

using namespace tooltest;
using namespace tool;

namespace {

// Checks the CSV layout and the export: csvHeaderLine and csvRecordLine build lines,
// readRecordForExport turns a stored record file into fields and rewrites older-layout files in
// place, and exportGroupToCsv writes a whole group. runExport wraps that export with a file
// dialog, an overwrite question, a closing message and opening the result through the desktop, all
// scripted here. kHeader is the expected header, every caption followed by a comma, and cellsOf
// gives the fixed first 21 cells of the fixture record, so cases differ only in the memo tail.
// Expected files are CP932 bytes with CR LF row ends.
const QString kHeader = QStringLiteral(
    "郵便番号,住所１,住所２,会社名など,氏名１,氏名２,電話１,電話２,メール,ＵＲＬ,データ１,データ２,データ３,データ４,"
    "データ５,データ６,データ７,データ８,データ９,データ１０,記号,メモ,");

// Fields 0 to 20 of record() as they stand in a CSV line.
QString cellsOf(const QString &name1)
{
    // Twenty-one cells, each closed by a comma, so the memo text starts right after the 21st
    // comma.
    return QStringLiteral("100-0001,東京都千代田区千代田1-1,,,") + name1 +
           QStringLiteral(",,03-1234-5678,,,,,,,,,,,,,,,");
}

} // namespace

TEST(CsvLayout, HeaderLineIsTheCaptionsEachFollowedByAComma)
{
    // The header holds kCsvColumns captions, each followed by a comma, the last one included.
    EXPECT_EQ(csvHeaderLine(), kHeader);
    EXPECT_EQ(columnCaptions().size(), kCsvColumns);
}

TEST(CsvLayout, MemoCellFolding)
{
    // A memo with a line break or a Memo2 is quoted, its CR LF turned into LF and the quote
    // followed by twelve commas; Memo2 follows a marker line; a one-line memo stays bare and an
    // inner double quote is not doubled.
    struct Row
    {
        const char *why;
        QString memo1, memo2, tail;
    } rows[] = {
        {"one-line memo, no quotes", QStringLiteral("年賀状"), {}, QStringLiteral("年賀状")},
        {"empty memo ends at the 21st comma", {}, {}, {}},
        {"two-line memo quoted with LF and twelve commas",
         QStringLiteral("一行目\r\n二行目"),
         {},
         QStringLiteral("\"一行目\n二行目\",,,,,,,,,,,,")},
        {"Memo2 folded after the marker line", QStringLiteral("メモ"), QStringLiteral("追記\r\n二行"),
         QStringLiteral("\"メモ\n<ﾒﾓ2>\n追記\n二行\",,,,,,,,,,,,")},
        {"Memo2 with an empty Memo1", {}, QStringLiteral("追記"), QStringLiteral("\"\n<ﾒﾓ2>\n追記\",,,,,,,,,,,,")},
        {"double quotes are written unchanged", QStringLiteral("a\"b"), {}, QStringLiteral("a\"b")},
    };
    for (const Row &row : rows)
        EXPECT_EQ(csvRecordLine(record(QStringLiteral("山田"), row.memo1, row.memo2)),
                  cellsOf(QStringLiteral("山田")) + row.tail)
            << row.why;
}

TEST(ExportRead, DropsCommaEscapesAndSplitsMemo2)
{
    testsupport::TempDir dir;
    // A current-layout record file: twelve field lines, the record header, nine blank lines, then
    // memo lines up to kTextEnd; the lines after kTextEnd do not reach either memo.
    QStringList lines = {
        QStringLiteral("1#$%&000"), QStringLiteral("住所"), {}, {}, QStringLiteral("山田"), {}, {}, {}, {}, {}, {}, {},
        store::kRecordHeader};
    for (int i = 0; i < 9; ++i)
        lines << QString();
    // The #$%& inside the memo is dropped as in the postal code, lines before the marker join with
    // CR LF into Memo1, and the marker at the end of the Memo2 line is removed.
    lines << QStringLiteral("メモ#$%&一") << QStringLiteral("二行目") << QStringLiteral("<ﾒﾓ2>")
          << QStringLiteral("追記<ﾒﾓ2>") << store::kTextEnd << QStringLiteral("御中") << QStringLiteral("後ろの行");
    dir.writeLines(QStringLiteral("r"), lines);
    const ExportRead read = readRecordForExport(dir.path(QStringLiteral("r")));
    ASSERT_TRUE(read.ok());
    // A file already in this layout is read without being rewritten.
    EXPECT_FALSE(read.rewritten);
    EXPECT_EQ(read.record[store::PostalCode], QStringLiteral("1000"));
    EXPECT_EQ(read.record[store::Memo1], QStringLiteral("メモ一\r\n二行目"));
    EXPECT_EQ(read.record[store::Memo2], QStringLiteral("追記"));

    // As the importer writes them: no marker line, so Memo2 is empty.
    lines = lines.mid(0, 22);
    lines << QStringLiteral("一行") << store::kTextEnd;
    dir.writeLines(QStringLiteral("r2"), lines);
    const ExportRead plain = readRecordForExport(dir.path(QStringLiteral("r2")));
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain.record[store::Memo1], QStringLiteral("一行"));
    EXPECT_TRUE(plain.record[store::Memo2].isEmpty());
}

TEST(ExportRead, OlderLayoutIsRewrittenInPlace)
{
    testsupport::TempDir dir;
    QStringList old;
    // The older layout: twelve field lines, then free lines, with no record header.
    for (int i = 0; i < 12; ++i)
        old << QStringLiteral("行%1").arg(i);
    // The first line holds a plain comma, the second the escape; both read back as the number
    // without it.
    old[0] = QStringLiteral("1,000");
    old[1] = QStringLiteral("2#$%&000");
    old << QStringLiteral("古いメモ") << QStringLiteral("もう一行");
    dir.writeLines(QStringLiteral("old"), old);
    const ExportRead read = readRecordForExport(dir.path(QStringLiteral("old")));
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read.rewritten);
    EXPECT_EQ(read.record[store::PostalCode], QStringLiteral("1000")); // the plain comma was stored as #$%&
    EXPECT_EQ(read.record[store::Address1], QStringLiteral("2000"));
    // The older file holds fields only up to Data2, so everything from Data3 on, both memos
    // included, comes out empty and its two trailing lines are dropped.
    for (int i = store::Data3; i <= store::Memo2; ++i)
        EXPECT_TRUE(read.record[i].isEmpty()) << i;

    // The rewritten file keeps the twelve field lines with the comma escaped, then the record
    // header, ten blank lines, kTextEnd and ten more blank lines, all with CR LF.
    QStringList expected = old.mid(0, 12);
    expected[0] = QStringLiteral("1#$%&000");
    expected << store::kRecordHeader;
    for (int i = 0; i < 10; ++i)
        expected << QString();
    expected << store::kTextEnd;
    for (int i = 0; i < 10; ++i)
        expected << QString();
    EXPECT_EQ(dir.readBytes(QStringLiteral("old")), crlfBytes(expected));
}

TEST(ExportRead, FilesThatEndTooEarlyFail)
{
    testsupport::TempDir dir;
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << QStringLiteral("x");
    // Twelve lines with nothing after them fail and are not rewritten, unlike the fourteen-line
    // older file above.
    dir.writeLines(QStringLiteral("twelve"), twelve);
    QStringList noEnd = twelve;
    noEnd << store::kRecordHeader;
    for (int i = 0; i < 12; ++i)
        noEnd << QString();
    dir.writeLines(QStringLiteral("noend"), noEnd);
    EXPECT_FALSE(readRecordForExport(dir.path(QStringLiteral("twelve"))).ok());
    EXPECT_EQ(dir.readBytes(QStringLiteral("twelve")), crlfBytes(twelve)); // not rewritten
    // A header without kTextEnd and a file that does not exist both fail.
    EXPECT_FALSE(readRecordForExport(dir.path(QStringLiteral("noend"))).ok());
    EXPECT_FALSE(readRecordForExport(dir.path(QStringLiteral("missing"))).ok());
}

class ExportTest : public ::testing::Test
{
protected:
    // Group 2 holds two marked entries, one with a two-line memo and one with both memos, and one
    // unmarked entry.
    void SetUp() override
    {
        root = makeDataRoot(dir);
        folder = store::GroupFolderPath(root, 2);
        putRecord(root, 2, QStringLiteral("■  伊藤"), record(QStringLiteral("伊藤"), QStringLiteral("一\r\n二")));
        putRecord(root, 2, QStringLiteral("□  加藤"), record(QStringLiteral("加藤")));
        putRecord(root, 2, QStringLiteral("■  山田"),
                  record(QStringLiteral("山田"), QStringLiteral("m"), QStringLiteral("m2")));
    }
    testsupport::TempDir dir;
    QString root;
    QString folder;
};

TEST_F(ExportTest, AllAndMarkedOnly)
{
    const QString out = dir.path(QStringLiteral("out.csv"));
    ASSERT_TRUE(exportGroupToCsv(folder, ExportMode::All, out, noProgress()).ok());
    // The expected row order 伊藤, 山田, 加藤 is the code-point order of the entry file names, where ■
    // sorts before □.
    const QString all = kHeader + QLatin1String("\r\n") + cellsOf(QStringLiteral("伊藤")) +
                        QStringLiteral("\"一\n二\",,,,,,,,,,,,\r\n") + cellsOf(QStringLiteral("山田")) +
                        QStringLiteral("\"m\n<ﾒﾓ2>\nm2\",,,,,,,,,,,,\r\n") + cellsOf(QStringLiteral("加藤")) +
                        QLatin1String("\r\n");
    EXPECT_EQ(readAll(out), cp932(all));

    const ExportOutcome marked = exportGroupToCsv(folder, ExportMode::MarkedOnly, out, noProgress());
    ASSERT_TRUE(marked.ok());
    // exported counts the rows written, here the two marked entries.
    EXPECT_EQ(marked.exported, 2);
    EXPECT_FALSE(readAll(out).contains(cp932(QStringLiteral("加藤"))));
}

TEST_F(ExportTest, MarkedOnlyWithNothingMarkedGivesTheHeaderAlone)
{
    // Group 3 has only an unmarked entry, so a marked-only export writes the header line alone and
    // still reports success.
    const QString other = store::GroupFolderPath(root, 3);
    putRecord(root, 3, QStringLiteral("□  a"), record(QStringLiteral("a")));
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    const QString out = dir.path(QStringLiteral("m.csv"));
    prompter.answerFile(out);
    EXPECT_TRUE(runExport(other, ExportMode::MarkedOnly, QStringLiteral("g"), prompter, desktop, noProgress()).ok());
    EXPECT_EQ(readAll(out), cp932(kHeader + QLatin1String("\r\n")));
    // Exactly one message, the path and the completion line as an information box, after which the
    // desktop opens the written file.
    ASSERT_EQ(prompter.messageTexts().size(), 1u);
    EXPECT_EQ(prompter.last().text, out + QStringLiteral("\r\nエクスポート完了"));
    EXPECT_EQ(prompter.last().title, QStringLiteral("エクスポート"));
    EXPECT_EQ(prompter.last().icon, Icon::Information);
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], out);
}

TEST_F(ExportTest, DialogCancelAndOverwriteQuestion)
{
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    // An empty file answer stands for a cancelled dialog: status Cancelled and no further prompt.
    prompter.answerFile(QString()); // cancelled
    EXPECT_EQ(runExport(folder, ExportMode::All, QStringLiteral("友人/知人"), prompter, desktop, noProgress()).status,
              ExportOutcome::Status::Cancelled);
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.calls()[0].title, QStringLiteral("CSVファイルにデータを保存"));
    EXPECT_EQ(prompter.calls()[0].filter, QStringLiteral("CSVファイル(*.csv)|*.csv|"));
    // The suggested file name is the group name with its slash turned into a fullwidth slash, so
    // it names no subfolder.
    EXPECT_EQ(QFileInfo(prompter.calls()[0].text).fileName(), QStringLiteral("友人／知人"));

    const QString out = dir.path(QStringLiteral("keep.csv"));
    dir.writeBytes(QStringLiteral("keep.csv"), "old");
    prompter.clear();
    prompter.answerFile(out);
    // No to the overwrite question leaves the old bytes in place and opens nothing.
    prompter.answer(Answer::No);
    runExport(folder, ExportMode::All, QStringLiteral("g"), prompter, desktop, noProgress());
    EXPECT_EQ(readAll(out), QByteArray("old"));
    ASSERT_EQ(prompter.calls().size(), 2u);
    EXPECT_EQ(prompter.calls()[1].text, out + QStringLiteral(" は存在します。\r\n置き換えますか?"));
    EXPECT_EQ(prompter.calls()[1].icon, Icon::Warning);
    // The overwrite question defaults to No.
    EXPECT_EQ(prompter.calls()[1].buttons, Buttons::YesNoDefaultNo);
    EXPECT_TRUE(desktop.opened.empty());

    prompter.clear();
    prompter.answerFile(out);
    prompter.answer(Answer::Yes);
    // With Yes, the existing file is replaced by a fresh export.
    EXPECT_TRUE(runExport(folder, ExportMode::All, QStringLiteral("g"), prompter, desktop, noProgress()).ok());
    EXPECT_TRUE(readAll(out).startsWith(cp932(kHeader)));
}

TEST_F(ExportTest, AFailedExportKeepsTheOldFileAndLeavesNoHalfFile)
{
    // A broken record in the middle: the export stops there.
    dir.writeLines(QStringLiteral("data/Tiv_Data/Gro2/■  中村"), {QStringLiteral("x")});
    const QString out = dir.path(QStringLiteral("out.csv"));
    dir.writeBytes(QStringLiteral("out.csv"), "previous");
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    prompter.answerFile(out);
    prompter.answer(Answer::Yes);
    // The one-line 中村 file ends too early, so the export fails at it after the dialog and the Yes.
    EXPECT_EQ(runExport(folder, ExportMode::All, QStringLiteral("g"), prompter, desktop, noProgress()).status,
              ExportOutcome::Status::Failed);
    EXPECT_EQ(readAll(out), QByteArray("previous"));
    // The older message, then the record file that stopped the export and why.
    EXPECT_EQ(prompter.last().text, QStringLiteral("ファイルに書き込めません\r\n") + folder +
                                        QStringLiteral("/■  中村\r\n（データが途中で終わっています）"));
    EXPECT_EQ(prompter.last().title, QStringLiteral("CSVファイルにデータを保存"));
    EXPECT_EQ(prompter.last().icon, Icon::Warning);
    EXPECT_TRUE(desktop.opened.empty());
    // Only out.csv remains among the temporary directory's files, so no partial output file is
    // left behind.
    EXPECT_EQ(folderBytes(dir.path(QString())).keys(), QStringList{QStringLiteral("out.csv")});

    // A target that cannot be written: no file appears.
    const QString nowhere = dir.path(QStringLiteral("no/such/folder.csv"));
    // A target whose folders do not exist fails without the file being created.
    EXPECT_EQ(exportGroupToCsv(store::GroupFolderPath(root, 2), ExportMode::MarkedOnly, nowhere, noProgress()).status,
              ExportOutcome::Status::Failed);
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

TEST_F(ExportTest, CharactersTheCsvCannotHoldAreNamedAndNothingIsWritten)
{
    // A record file with a byte that is no character: it reads as U+FFFD.
    QByteArray bytes = readAll(store::EntryPath(root, 2, QStringLiteral("□  加藤")));
    bytes.replace(cp932(QStringLiteral("加藤")), QByteArray("\xFD", 1));
    dir.writeBytes(QStringLiteral("data/Tiv_Data/Gro2/□  加藤"), bytes);
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    const QString out = dir.path(QStringLiteral("u.csv"));
    prompter.answerFile(out);
    // Unmappable is its own status: nothing is written, and exportUnmappableText names the
    // offending character and the entry it came from.
    EXPECT_EQ(runExport(folder, ExportMode::All, QStringLiteral("g"), prompter, desktop, noProgress()).status,
              ExportOutcome::Status::Unmappable);
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_EQ(prompter.last().text, exportUnmappableText(QString(QChar(0xFFFD)), QStringLiteral("□  加藤")));
    EXPECT_TRUE(prompter.last().text.contains(QChar(0xFFFD)));
}
