// The row parser, the file and clipboard imports, the template and the round trip.
#include "store/textfile.h"
#include "tests/tool/toolfixture.h"
#include "tool/csvlayout.h"
#include "tool/exporter.h"
#include "tool/groupentries.h"
#include "tool/importer.h"
#include "tool/importtemplate.h"
#include "tool/toolmessages.h"

#include <QFileInfo>

using namespace tooltest;
using namespace tool;

namespace {

// Builds a listed entry name from store::kChecked, then store::kNameGap, then the name. The tests
// compare it with ListGroupFolder results and with paths such as "/■  山田", so on("山田") is the file
// name ■  山田.
QString on(const QString &name)
{
    return QString(store::kChecked) + store::kNameGap + name;
}

// A CSV line with Name1 in the fifth cell and the given memo cell.
QString csvRow(const QString &name1, const QString &memo = {}, const QString &postal = QStringLiteral("1"))
{
    // Four commas after the postal cell put name1 in the fifth cell, the Name1 column. The run of
    // commas after it puts memo in kMemoColumn, where the first parser case reads it.
    return postal + QStringLiteral(",,,,") + name1 + QStringLiteral(",,,,,,,,,,,,,,,,,") + memo;
}

// Each test gets a fresh temp dir and data root, and imports go into group 4's folder. entries and
// prompter last for the whole test, so several imports in one test share the in-memory list and
// the queue of scripted answers.
class ImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = makeDataRoot(dir);
        folder = store::GroupFolderPath(root, 4);
    }
    ImportOutcome importLines(const QStringList &lines)
    {
        // in.csv is rewritten on each call, so a second call in the same test imports only the new
        // lines.
        dir.writeLines(QStringLiteral("in.csv"), lines);
        return runFileImport(folder, entries, dir.path(QStringLiteral("in.csv")), prompter, noProgress());
    }
    ImportOutcome paste(const QString &text)
    {
        return runClipboardImport(folder, entries, text, prompter, noProgress());
    }
    // Reads the folder from disk, so comparing it with entries.names() checks that the in-memory
    // list follows what was written.
    QStringList listed() const { return store::ListGroupFolder(folder); }

    testsupport::TempDir dir;
    QString root;
    QString folder;
    GroupEntries entries;
    // Answers queued with answer() are handed out in order, one per question; calls() keeps every
    // message shown, questions and notices alike.
    platform::testing::ScriptedPrompter prompter;
};

} // namespace

TEST(RowParser, CellsLineBreaksAndExtraColumns)
{
    // In the first case, the memo cell m is followed by two empty cells and x, and they join as
    // m\rx. In the second, the LFs of the quoted memo become \r and the twelve empty cells after
    // it add one \r. In the third, the LF in each of the first two cells is dropped, giving 住所二行
    // for Address1. In the last, the quotes go but the comma between them still splits, so
    // Company, the fourth cell, gets x.
    struct Row
    {
        const char *why;
        QString line;
        int column;
        QString expected;
    } rows[] = {
        {"memo column holds further cells as lines, one break per run of TABs",
         csvRow(QStringLiteral("a"), QStringLiteral("m,,,x")), kMemoColumn, QStringLiteral("m\rx")},
        {"quoted memo with its twelve commas gains one empty line",
         csvRow(QStringLiteral("a"), QStringLiteral("\"m1\n<ﾒﾓ2>\nm2\",,,,,,,,,,,,")), kMemoColumn,
         QStringLiteral("m1\r<ﾒﾓ2>\rm2\r")},
        {"LF inside a cell of fields 0 to 20 is dropped", QStringLiteral("1\n2,住所\n二行"), store::Address1,
         QStringLiteral("住所二行")},
        {"LF at the very start is ignored", QStringLiteral("\n1"), store::PostalCode, QStringLiteral("1")},
        {"double quotes are removed, not interpreted: a quoted comma splits",
         QStringLiteral("1,\"東京都,港区\",x,y,山田"), store::Company, QStringLiteral("x")},
    };
    // Each line, even one holding LFs, must give exactly one ImportRow, so an LF inside a line
    // never starts a new row in the CSV parser.
    for (const Row &row : rows) {
        const std::vector<ImportRow> parsed = parseCsvLines({row.line});
        ASSERT_EQ(parsed.size(), 1u) << row.why;
        EXPECT_EQ(parsed[0].cells[size_t(row.column)], row.expected) << row.why;
    }
    // The shifted row of the last case: the name lands in the sixth column.
    const ImportRow shifted = parseCsvLines({QStringLiteral("1,\"東京都,港区\",x,y,山田")})[0];
    EXPECT_EQ(shifted.cells[store::Name1], QStringLiteral("y"));
    EXPECT_EQ(shifted.cells[store::Name2], QStringLiteral("山田"));
}

// An empty text fails, and 名前田 counts as a header even though it reads as a surname, just as the
// file import test below counts it among its two headers.
TEST(RowParser, RowKinds)
{
    EXPECT_EQ(classifyRow(QString()), ImportRow::Kind::Failed);
    EXPECT_EQ(classifyRow(QStringLiteral("氏名１")), ImportRow::Kind::Header);
    EXPECT_EQ(classifyRow(QStringLiteral("名前田")), ImportRow::Kind::Header);
    EXPECT_EQ(classifyRow(QStringLiteral("山田")), ImportRow::Kind::Record);
}

TEST(RowParser, ClipboardRowsStopAtTheLastLineEnd)
{
    // Three rows but only two CRLF: the third has no line end and is dropped. So lineEnds and rows
    // are both 2, and rows[1] is the B row, whose four TABs put B in Name1.
    const ClipboardRows parsed = parseClipboardText(QStringLiteral("1\t\t\t\tA\r\n2\t\t\t\tB\r\n3\t\t\t\tC"));
    EXPECT_EQ(parsed.lineEnds, 2);
    ASSERT_EQ(parsed.rows.size(), 2u);
    EXPECT_EQ(parsed.rows[1].cells[store::Name1], QStringLiteral("B"));
    // A Linux spreadsheet's LF row ends, with a line break inside a quoted cell kept in the cell.
    EXPECT_EQ(clipboardRowEnds(QStringLiteral("a\t\"x\ny\"\nb\t\n")), QStringLiteral("a\t\"x\ny\"\r\nb\t\r\n"));
    // A text that already has a CRLF comes back unchanged here, its lone trailing LF included.
    EXPECT_EQ(clipboardRowEnds(QStringLiteral("a\r\nb\n")), QStringLiteral("a\r\nb\n"));
}

TEST(GroupEntries, NewEntryNameFollowsTheStoreRule)
{
    // For every listing, GroupEntries must pick a new name and list matches just as the store
    // functions do. The listings cover none, a single 山田, a numeric name, and numbered namesakes
    // with one under the □ mark. They also cover a longer name starting with 山田, and a 山田 under
    // the □ mark beside 山田花子.
    const QStringList lists[] = {
        {},
        {on(QStringLiteral("山田"))},
        {on(QStringLiteral("12"))},
        {on(QStringLiteral("山田")), on(QStringLiteral("山田   1")), QStringLiteral("□  山田   2")},
        {on(QStringLiteral("山田")), on(QStringLiteral("山田   1")), on(QStringLiteral("山田太郎"))},
        {on(QStringLiteral("山田花子")), QStringLiteral("□  山田")},
    };
    for (const QStringList &list : lists) {
        GroupEntries entries;
        for (const QString &n : list)
            entries.put(n, 10);
        EXPECT_EQ(entries.newEntryName(QStringLiteral("山田")), store::NewRecordFileName(QStringLiteral("山田"), list))
            << list.join(QLatin1Char('|'));
        EXPECT_EQ(entries.matching(QStringLiteral("山田")), store::matchingFileNames(QStringLiteral("山田"), list));
        EXPECT_EQ(entries.newEntryName(QStringLiteral("12")), store::NewRecordFileName(QStringLiteral("12"), list));
    }
}

TEST_F(ImportTest, FileImportWritesTheRecordLayoutAndCounts)
{
    // The header line and 名前田 give the 2 headers, and 山田 and 佐藤 the 2 successes; with the two
    // failures that makes the 6 rows and the final message.
    const QStringList lines = {csvHeaderLine(),
                               csvRow(QStringLiteral("山田"), QStringLiteral("\"一\n二\",,,,,,,,,,,,")),
                               csvRow(QStringLiteral("名前田")),
                               csvRow(QString()),
                               csvRow(QStringLiteral("佐藤")),
                               QString()};
    prompter.answer(Answer::Yes);
    const ImportOutcome outcome = importLines(lines);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.rows, 6);
    EXPECT_EQ(outcome.headers, 2);
    EXPECT_EQ(outcome.failed, 2); // the row without a name and the empty last line
    EXPECT_EQ(prompter.calls()[0].text, importStartQuestion());
    EXPECT_EQ(prompter.calls()[0].icon, Icon::Warning);
    EXPECT_EQ(prompter.calls()[0].title, QStringLiteral("インポート"));
    EXPECT_EQ(prompter.last().text, QStringLiteral("2件成功　2件失敗しました"));
    EXPECT_EQ(prompter.last().icon, Icon::Information);
    // The listings in these tests come in code point order, so 佐藤 comes before 山田.
    EXPECT_EQ(listed(), (QStringList{on(QStringLiteral("佐藤")), on(QStringLiteral("山田"))}));

    // The record file begins with the twelve CSV cells before the record header, with postal 1 and
    // Name1 山田 in the fifth. Then come kRecordHeader, nine empty lines, the memo lines 一 and 二,
    // the one empty line the trailing empty cells add, and kTextEnd.
    QStringList expected = {QStringLiteral("1"), {}, {}, {}, QStringLiteral("山田"), {}, {}, {}, {}, {}, {}, {},
                            store::kRecordHeader};
    for (int i = 0; i < 9; ++i)
        expected << QString();
    expected << QStringLiteral("一") << QStringLiteral("二") << QString() << store::kTextEnd;
    EXPECT_EQ(readAll(folder + QStringLiteral("/■  山田")), crlfBytes(expected));
    // The address book reads it with the default honorifics.
    const store::AddressRecord r = store::ReadRecordFile(folder + QStringLiteral("/■  山田"));
    // The memo reads back as 一\r\n二\r\n, the extra line included, and honorific1, which the CSV
    // never set, reads as 様.
    EXPECT_EQ(r[store::Memo1], QStringLiteral("一\r\n二\r\n"));
    EXPECT_EQ(r.honorific1, QStringLiteral("様"));
    EXPECT_EQ(entries.names(), listed());
}

TEST_F(ImportTest, NamesakesAreAskedAboutThenNumbered)
{
    // Group 4 starts with 山田 and 12, so every CSV row is a namesake and asks a question, after the
    // start question.
    putRecord(root, 4, on(QStringLiteral("山田")), record(QStringLiteral("山田")));
    putRecord(root, 4, on(QStringLiteral("12")), record(QStringLiteral("12")));
    prompter.answer(Answer::Yes); // start
    prompter.answer(Answer::No);  // 山田: keep the old one, so a numbered namesake is made
    prompter.answer(Answer::Yes); // 山田 again: overwrite the first of the two it matches
    prompter.answer(Answer::No);  // 12
    const ImportOutcome outcome =
        importLines({csvRow(QStringLiteral("山田"), {}, QStringLiteral("A")),
                     csvRow(QStringLiteral("山田"), {}, QStringLiteral("B")), csvRow(QStringLiteral("12"))});
    // All four answers are used, so exactly four questions came. The seven texts are those four,
    // two notices naming the numbered entries, and the final count.
    EXPECT_TRUE(prompter.exhausted());
    ASSERT_TRUE(outcome.ok());
    const std::vector<QString> texts = prompter.messageTexts();
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[1], QStringLiteral("山田 は既に登録されています。\r\n'■  山田' に上書き保存しますか？"));
    EXPECT_EQ(prompter.calls()[1].icon, Icon::Question);
    EXPECT_EQ(prompter.calls()[1].title, QStringLiteral("Travik[Wendaloomアプリ]"));
    EXPECT_EQ(texts[2], QStringLiteral("■  山田   1として登録します"));
    EXPECT_EQ(prompter.calls()[2].icon, Icon::Information);
    EXPECT_EQ(texts[3], QStringLiteral("山田 は既に登録されています。\r\n'■  山田' に上書き保存しますか？"));
    EXPECT_EQ(texts[4], QStringLiteral("12 は既に登録されています。\r\n'■  12' に上書き保存しますか？"));
    // The No for 12 gives the numbered name 12  13, where the No for 山田 gave 山田   1.
    EXPECT_EQ(texts[5], QStringLiteral("■  12  13として登録します"));
    EXPECT_EQ(texts[6], QStringLiteral("3件成功　0件失敗しました"));
    EXPECT_EQ(listed(), (QStringList{on(QStringLiteral("12")), on(QStringLiteral("12  13")), on(QStringLiteral("山田")),
                                     on(QStringLiteral("山田   1"))}));
    // Row B overwrote ■  山田, while row A went to the numbered namesake.
    EXPECT_EQ(store::ReadRecordFile(folder + QStringLiteral("/■  山田"))[store::PostalCode], QStringLiteral("B"));
    EXPECT_EQ(store::ReadRecordFile(folder + QStringLiteral("/■  山田   1"))[store::PostalCode], QStringLiteral("A"));
}

TEST_F(ImportTest, UnsafeNamesGetSafeFileNames)
{
    prompter.answer(Answer::Yes);
    ASSERT_TRUE(paste(QStringLiteral("\t\t\t\tA/B:C\r\n")).ok());
    // The file name takes full-width forms of A, /, B and :, while the stored Name1 keeps A/B:C as
    // typed.
    EXPECT_EQ(listed(), QStringList{on(QStringLiteral("Ａ／Ｂ：Ｃ"))});
    EXPECT_EQ(store::ReadRecordFile(folder + QLatin1Char('/') + listed()[0])[store::Name1], QStringLiteral("A/B:C"));
}

TEST_F(ImportTest, ClipboardImport)
{
    // Commas stay as they are; a multi-line cell of a field keeps the record's layout; the last
    // row without a line end is left out.
    prompter.answer(Answer::Yes);
    // The first row is stored and the all-empty second fails; the third has no line end and is not
    // counted, so rows is 2.
    const ImportOutcome outcome =
        paste(QStringLiteral("1,000\t\"住所\n二行目\"\t\t\t山田\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\"メモ\n二\"\r\n"
                             "\t\t\t\t\r\n"
                             "9\t\t\t\t最後"));
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.rows, 2);
    EXPECT_EQ(prompter.last().text, QStringLiteral("1件成功　1件失敗しました"));
    EXPECT_EQ(listed(), QStringList{on(QStringLiteral("山田"))});
    const auto lines = store::readTextLines(folder + QStringLiteral("/■  山田"));
    ASSERT_TRUE(lines.has_value());
    // The file has 25 lines: 22 come before the memo (12 cells, the record header and 9 empty
    // lines), then メモ at 22, 二 at 23 and the end mark. No empty cells follow the memo, so unlike
    // the file case there is no extra empty line.
    EXPECT_EQ(lines->size(), 25);
    // TABs separate clipboard cells, so the comma in 1,000 stays, while Address1 loses its LF as
    // in the CSV parser.
    EXPECT_EQ((*lines)[0], QStringLiteral("1,000"));
    EXPECT_EQ((*lines)[1], QStringLiteral("住所二行目"));
    EXPECT_EQ((*lines)[22], QStringLiteral("メモ"));
    EXPECT_EQ((*lines)[23], QStringLiteral("二"));
}

TEST_F(ImportTest, NothingToImportChangesNothing)
{
    // An empty quoted clipboard gets the manual notice, with no answer queued. A pasted row with
    // no line end gets the no-rows warning, with a Yes queued for the start question.
    struct Case
    {
        const char *why;
        QString text;
        Icon icon;
        QString message;
        bool asks;
    } cases[] = {
        {"empty clipboard", QStringLiteral("\"\""), Icon::Information, kReadManual, false},
        {"no row end", QStringLiteral("\t\t\t\t山田"), Icon::Warning, noRowsText(), true},
    };
    for (const Case &c : cases) {
        // clear() drops the previous case's answers and calls, so last() reads this case's
        // message.
        prompter.clear();
        if (c.asks)
            prompter.answer(Answer::Yes);
        EXPECT_FALSE(paste(c.text).ok()) << c.why;
        EXPECT_EQ(prompter.last().text, c.message) << c.why;
        EXPECT_EQ(prompter.last().icon, c.icon) << c.why;
        EXPECT_EQ(prompter.last().title, QStringLiteral("インポート")) << c.why;
    }
    EXPECT_EQ(noRowsText(), QStringLiteral("データがありません\r\n※説明書をよくお読みの上クリックして下さい"));

    // Declining the start question.
    prompter.clear();
    prompter.answer(Answer::No);
    EXPECT_EQ(importLines({csvRow(QStringLiteral("山田"))}).status, ImportOutcome::Status::Cancelled);
    EXPECT_EQ(prompter.calls().size(), 1u);

    // A file of empty lines, and a folder dropped instead of a file: one message, no question.
    prompter.clear();
    // Two empty lines hold no row, so the import ends as NoData with the empty-file message naming
    // the path.
    EXPECT_EQ(importLines({QString(), QString()}).status, ImportOutcome::Status::NoData);
    EXPECT_EQ(prompter.last().text, emptyFileText(dir.path(QStringLiteral("in.csv"))));
    prompter.clear();
    // A path that is not a readable CSV ends as Unreadable, and the single call shows no start
    // question was asked.
    EXPECT_EQ(runFileImport(folder, entries, dir.path(QStringLiteral("data")), prompter, noProgress()).status,
              ImportOutcome::Status::Unreadable);
    EXPECT_EQ(prompter.last().text, QStringLiteral("ファイルを読み込めません\r\n") + dir.path(QStringLiteral("data")));
    EXPECT_EQ(prompter.calls().size(), 1u);
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(ImportTest, CharactersARecordCannotHoldStopTheImportBeforeAnythingIsWritten)
{
    prompter.answer(Answer::Yes);
    const QString emoji = QStringLiteral("😀");
    // The second name holds a character a record cannot hold. The whole run stops before anything
    // is written, so even 佐藤, which comes first, is not stored. The message names both the
    // character and the whole name.
    const ImportOutcome outcome =
        paste(QStringLiteral("\t\t\t\t佐藤\r\n\t\t\t\t山田") + emoji + QStringLiteral("\r\n"));
    EXPECT_EQ(outcome.status, ImportOutcome::Status::Unmappable);
    EXPECT_EQ(prompter.last().text, importUnmappableText(emoji, QStringLiteral("山田") + emoji));
    EXPECT_TRUE(prompter.last().text.contains(emoji));
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(ImportTest, ANameTooLongForAFileNameIsShortenedNotAFailure)
{
    prompter.answer(Answer::Yes);
    const QString longName(200, QChar(u'長')); // 600 bytes: too long for a file name
    // The 200-character name gets an 80-character file name, while Name1 keeps all 200. The row
    // still counts as a success beside 佐藤 and 鈴木.
    const ImportOutcome outcome =
        paste(QStringLiteral("\t\t\t\t佐藤\r\n\t\t\t\t") + longName + QStringLiteral("\r\n\t\t\t\t鈴木\r\n"));
    EXPECT_TRUE(outcome.complete());
    EXPECT_EQ(prompter.last().text, QStringLiteral("3件成功　0件失敗しました"));
    EXPECT_EQ(listed(),
              (QStringList{on(QStringLiteral("佐藤")), on(QStringLiteral("鈴木")), on(QString(80, QChar(u'長')))}));
    EXPECT_EQ(store::ReadRecordFile(folder + QLatin1Char('/') + on(QString(80, QChar(u'長'))))[store::Name1], longName);
}

TEST_F(ImportTest, TemplateHoldsTheHeaderAndImportsAsNothing)
{
    const QString path = dir.path(QStringLiteral("インポート用雛型.csv"));
    // Other bytes are written first, so writeImportTemplate must replace an existing file. It
    // returns 0 and leaves only the header in CP932 with a CRLF; importing that counts neither a
    // success nor a failure.
    dir.writeBytes(QStringLiteral("インポート用雛型.csv"), "user rows");
    ASSERT_EQ(writeImportTemplate(path), 0);
    EXPECT_EQ(readAll(path), cp932(csvHeaderLine()) + "\r\n");
    prompter.answer(Answer::Yes);
    ASSERT_TRUE(runFileImport(folder, entries, path, prompter, noProgress()).ok());
    EXPECT_EQ(prompter.last().text, QStringLiteral("0件成功　0件失敗しました"));
}

TEST_F(ImportTest, RoundTripIntoAnEmptyGroup)
{
    const int source = 7;
    // Group 7 gets three entries, 高橋 under the □ mark with Data1 1,000, an index mark and
    // honorific 御中. They are exported and imported into empty group 4, and each comes back under
    // the ■ mark.
    store::AddressRecord full =
        record(QStringLiteral("高橋"), QStringLiteral("一行目\r\n二行目"), QStringLiteral("追記"));
    full[store::Data1] = QStringLiteral("1,000");
    full[store::IndexMark] = QStringLiteral("た");
    full.honorific1 = QStringLiteral("御中");
    putRecord(root, source, QStringLiteral("□  高橋"), full);
    putRecord(root, source, on(QStringLiteral("鈴木")), record(QStringLiteral("鈴木"), QStringLiteral("一行")));
    putRecord(root, source, on(QStringLiteral("田中")), record(QStringLiteral("田中"), QStringLiteral("二\r\n行")));
    const QString csv = dir.path(QStringLiteral("rt.csv"));
    ASSERT_TRUE(exportGroupToCsv(store::GroupFolderPath(root, source), ExportMode::All, csv, noProgress()).ok());

    prompter.answer(Answer::Yes);
    ASSERT_TRUE(runFileImport(folder, entries, csv, prompter, noProgress()).ok());
    EXPECT_EQ(prompter.last().text, QStringLiteral("3件成功　0件失敗しました"));
    EXPECT_EQ(listed(),
              (QStringList{on(QStringLiteral("田中")), on(QStringLiteral("鈴木")), on(QStringLiteral("高橋"))}));

    const store::AddressRecord back = store::ReadRecordFile(folder + QStringLiteral("/■  高橋"));
    // Fields from PostalCode to IndexMark come back as written except Data1, where 1,000 returns
    // as 1000.
    for (int i = store::PostalCode; i <= store::IndexMark; ++i)
        EXPECT_EQ(back[i], i == store::Data1 ? QStringLiteral("1000") : full[i]) << i;
    EXPECT_EQ(back[store::Memo1], full[store::Memo1]);
    EXPECT_EQ(back[store::Memo2], QStringLiteral("追記\r\n")); // the quoted cell's one extra line
    EXPECT_EQ(store::ReadRecordFile(folder + QStringLiteral("/■  鈴木"))[store::Memo1], QStringLiteral("一行"));
    // 田中's two-line memo comes back with a trailing line break added. 高橋's two-line Memo1 and 鈴木's
    // one-line memo return unchanged.
    EXPECT_EQ(store::ReadRecordFile(folder + QStringLiteral("/■  田中"))[store::Memo1], QStringLiteral("二\r\n行\r\n"));
}
