// Imports and exports under everyday Linux input and careless or hostile input: namesakes that
// only share a beginning, names that make no file name or a too long one, LF-only and UTF-8
// files, stray quotes, foreign files in a group folder and output paths that are not plain files.
#include "store/cp932.h"
#include "store/textfile.h"
#include "tests/tool/toolfixture.h"
#include "tool/csvlayout.h"
#include "tool/exporter.h"
#include "tool/groupentries.h"
#include "tool/importer.h"
#include "tool/textsource.h"
#include "tool/toolmessages.h"

#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

using namespace tooltest;
using namespace tool;

namespace {

// Runs imports and exports against input that everyday Linux use or careless or hostile files
// produce, and checks that each case ends as a stored row, a failed row or a named error without
// harming existing entries. The fixture imports into group 4 through runFileImport or
// runClipboardImport with a scripted prompter whose first Yes answers the start question, and
// listed() and postalOf() read back what the folder holds. on() builds an entry file name from
// store::kChecked and store::kNameGap, and csvRow a 22-cell row carrying a name and postal code.
// Export cases with foreign files or odd output paths use group 6, and TextShape and
// decodeImportText are checked for the encoding they find in raw bytes.
QString on(const QString &name)
{
    return QString(store::kChecked) + store::kNameGap + name;
}

QString csvRow(const QString &name1, const QString &postal = QStringLiteral("1"))
{
    // Four commas before the name and seventeen after it make 22 cells, the last one empty.
    return postal + QStringLiteral(",,,,") + name1 + QStringLiteral(",,,,,,,,,,,,,,,,,");
}

class HostileInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = makeDataRoot(dir);
        folder = store::GroupFolderPath(root, 4);
    }
    // Each call overwrites in.csv, while entries and prompter carry over between calls, which is
    // why the loops below clear the prompter.
    ImportOutcome importBytes(const QByteArray &bytes, const ImportOptions &options = {})
    {
        dir.writeBytes(QStringLiteral("in.csv"), bytes);
        return runFileImport(folder, entries, dir.path(QStringLiteral("in.csv")), prompter, noProgress(), options);
    }
    QStringList listed() const { return store::ListGroupFolder(folder); }
    // Entries written by putRecord with record() carry 100-0001, so this tells untouched entries
    // from rows the import wrote.
    QString postalOf(const QString &entry) const
    {
        return store::ReadRecordFile(folder + QLatin1Char('/') + entry)[store::PostalCode];
    }

    testsupport::TempDir dir;
    QString root;
    QString folder;
    GroupEntries entries;
    platform::testing::ScriptedPrompter prompter;
};

} // namespace

TEST_F(HostileInputTest, OverwriteReplacesOnlyTheEntryOfExactlyThatName)
{
    // 山田太郎 shares its beginning with the CSV's 山田, and 佐々木恵子17 is a prefix of 佐々木恵子170; only an
    // exact name may be overwritten.
    for (const char *name : {"山田太郎", "佐々木恵子170", "佐々木恵子17"})
        putRecord(root, 4, on(QString::fromUtf8(name)), record(QStringLiteral("旧")));
    ImportOptions options;
    options.onMatch = MatchPolicy::OverwriteSameName;
    prompter.answer(Answer::Yes); // the start question only: no namesake is asked about
    const ImportOutcome outcome =
        importBytes(cp932(csvRow(QStringLiteral("山田"), QStringLiteral("A")) + QStringLiteral("\r\n") +
                          csvRow(QStringLiteral("佐々木恵子17"), QStringLiteral("B")) + QStringLiteral("\r\n")),
                    options);
    ASSERT_TRUE(outcome.complete());
    EXPECT_TRUE(prompter.exhausted());
    // 山田 shares only a beginning with 山田太郎: a new numbered entry. 佐々木恵子17 replaces
    // its own entry, never 佐々木恵子170.
    EXPECT_EQ(postalOf(on(QStringLiteral("山田太郎"))), QStringLiteral("100-0001"));
    // The new 山田 entry takes a counter after padding spaces, as its file name shows.
    EXPECT_EQ(postalOf(on(QStringLiteral("山田   1"))), QStringLiteral("A"));
    EXPECT_EQ(postalOf(on(QStringLiteral("佐々木恵子17"))), QStringLiteral("B"));
    EXPECT_EQ(postalOf(on(QStringLiteral("佐々木恵子170"))), QStringLiteral("100-0001"));
    // Three old entries plus one new 山田 entry make four; the 佐々木恵子17 row replaced its entry
    // instead of adding one.
    EXPECT_EQ(listed().size(), 4);
}

TEST_F(HostileInputTest, ANameThatMakesNoFileNameIsAFailedRow)
{
    putRecord(root, 4, on(QStringLiteral("山田")), record(QStringLiteral("山田")));
    const QByteArray before = readAll(folder + QLatin1Char('/') + on(QStringLiteral("山田")));
    ImportOptions options;
    options.onMatch = MatchPolicy::OverwriteSameName;
    prompter.answer(Answer::Yes);
    // The first row's name is two control characters, which make no file name, so that row fails
    // while the 鈴木 row is stored.
    const ImportOutcome outcome = runClipboardImport(
        folder, entries, QStringLiteral("\t\t\t\t\x01\x02\r\n\t\t\t\t鈴木\r\n"), prompter, noProgress(), options);
    // ok() with complete() false: the import ran to its end, but not every row was stored.
    ASSERT_TRUE(outcome.ok());
    EXPECT_FALSE(outcome.complete());
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ(prompter.last().text, QStringLiteral("1件成功　1件失敗しました"));
    EXPECT_EQ(listed(), (QStringList{on(QStringLiteral("山田")), on(QStringLiteral("鈴木"))}));
    // The existing 山田 file is byte-for-byte unchanged, so the failed row overwrote nothing.
    EXPECT_EQ(readAll(folder + QLatin1Char('/') + on(QStringLiteral("山田"))), before);
}

TEST_F(HostileInputTest, ATooLongNameIsStoredUnderAShortenedFileNameAndTheImportGoesOn)
{
    const QString longName = QString(20, QChar(u'長')) + QString(30000, QChar(u'名')); // about 90 KB
    prompter.answer(Answer::Yes);
    prompter.answer(Answer::No); // the second row is a namesake of the first: keep both
    const ImportOutcome outcome =
        runClipboardImport(folder, entries,
                           QStringLiteral("\t\t\t\t") + longName + QStringLiteral("\r\n\t\t\t\t") + longName +
                               QStringLiteral("\r\n\t\t\t\t鈴木\r\n"),
                           prompter, noProgress());
    ASSERT_TRUE(outcome.complete());
    const QStringList names = listed();
    ASSERT_EQ(names.size(), 3);
    for (const QString &n : names) {
        // Every file name fits within 255 bytes once encoded, while the stored Name1 keeps the
        // full name.
        EXPECT_LE(QFile::encodeName(n).size(), 255) << n.size();
        if (n != on(QStringLiteral("鈴木")))
            EXPECT_EQ(store::ReadRecordFile(folder + QLatin1Char('/') + n)[store::Name1], longName);
    }
    // One of the long rows is stored under the name part that store::fittedNamePart makes from the
    // long name.
    EXPECT_TRUE(names.contains(on(store::fittedNamePart(longName))));
    // The namesake message names the shortened entry; no message repeats the whole name.
    for (const auto &call : prompter.calls())
        EXPECT_LT(call.text.size(), 400);
}

TEST_F(HostileInputTest, AFailedWriteSaysWhatWasStoredAndWhereItStopped)
{
    putRecord(root, 4, on(QStringLiteral("佐藤")), record(QStringLiteral("佐藤")));
    // UnwritableFolder keeps group 4 from taking new files while it lives; when it cannot, the
    // test is skipped.
    testsupport::UnwritableFolder guard(folder);
    if (!guard.active())
        GTEST_SKIP() << "no way to make a folder unwritable here";
    ImportOptions options;
    options.onMatch = MatchPolicy::OverwriteSameName;
    prompter.answer(Answer::Yes);
    // The folder takes no new name: the first record row (line 2, after the header) fails.
    const QString name(100, QChar(u'鈴'));
    const ImportOutcome outcome = importBytes(cp932(csvHeaderLine() + QStringLiteral("\r\n") + csvRow(name) +
                                                    QStringLiteral("\r\n") + csvRow(QStringLiteral("田中"))),
                                              options);
    // A failed write aborts the whole import with status Failed, unlike a bad row, and nothing is
    // stored.
    EXPECT_EQ(outcome.status, ImportOutcome::Status::Failed);
    EXPECT_EQ(outcome.stored, 0);
    const QString text = prompter.last().text;
    // The message gives the stored count and the CSV line where storing stopped, the header
    // counting as the first line.
    EXPECT_TRUE(text.contains(QStringLiteral("0件を登録しました。2行目（") + shownName(name) +
                              QStringLiteral("）から後は登録されていません")))
        << text;
    EXPECT_FALSE(text.contains(name)); // a long name is cut short in the message
    EXPECT_TRUE(text.endsWith(QStringLiteral("インポートを中止しました")));
}

TEST_F(HostileInputTest, LinuxAndUtf8CsvFilesImportRowByRow)
{
    // The same two rows, with LF row ends, are fed in four encodings and line-end styles and must
    // import alike.
    const QString rows = csvHeaderLine() + QStringLiteral("\n") + csvRow(QStringLiteral("山田"), QStringLiteral("1")) +
                         QStringLiteral("\n") + csvRow(QStringLiteral("髙橋"), QStringLiteral("2")) +
                         QStringLiteral("\n");
    struct Case
    {
        const char *why;
        QByteArray bytes;
    } cases[] = {
        {"code page 932, LF only", cp932(rows)},
        {"UTF-8 without BOM, LF only", rows.toUtf8()},
        {"UTF-8 with BOM, CR LF",
         QByteArray("\xEF\xBB\xBF") + QString(rows).replace(QLatin1Char('\n'), QLatin1String("\r\n")).toUtf8()},
        {"UTF-8 with BOM, LF only", QByteArray("\xEF\xBB\xBF") + rows.toUtf8()},
    };
    for (const Case &c : cases) {
        // The group is emptied before each case so listed() sees only this import.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        prompter.clear();
        prompter.answer(Answer::Yes);
        const ImportOutcome outcome = importBytes(c.bytes);
        ASSERT_TRUE(outcome.ok()) << c.why;
        EXPECT_EQ(prompter.last().text, QStringLiteral("2件成功　0件失敗しました")) << c.why;
        EXPECT_EQ(listed(), (QStringList{on(QStringLiteral("山田")), on(QStringLiteral("髙橋"))})) << c.why;
        EXPECT_EQ(postalOf(on(QStringLiteral("髙橋"))), QStringLiteral("2")) << c.why;
        // Memo1 must come back empty, so the last cell carries no CR left over from a CR LF row
        // end.
        EXPECT_EQ(store::ReadRecordFile(folder + QLatin1Char('/') + on(QStringLiteral("山田")))[store::Memo1],
                  QString())
            << c.why;
    }
    // With a CR anywhere, a lone LF stays inside its row as before.
    TextShape shape;
    shape.feed(cp932(QStringLiteral("a\nb\r\n")));
    EXPECT_TRUE(shape.hasCr());
    // ASCII and CP932 bytes show no UTF-8 sign, so the encoding is code page 932.
    EXPECT_EQ(shape.encoding(), TextEncoding::Cp932);
}

TEST(TextSource, EncodingIsFoundFromTheBytes)
{
    // Plain ASCII counts as code page 932; valid UTF-8 or a byte-order mark selects UTF-8, and a
    // cut multi-byte sequence falls back to code page 932.
    struct Case
    {
        const char *why;
        QByteArray bytes;
        TextEncoding encoding;
        QString text;
    } cases[] = {
        {"code page 932 kana and kanji", testsupport::cp932(QStringLiteral("ｱｲｳ山田かな")), TextEncoding::Cp932,
         QStringLiteral("ｱｲｳ山田かな")},
        {"plain ASCII", QByteArray("abc,1"), TextEncoding::Cp932, QStringLiteral("abc,1")},
        {"UTF-8", QStringLiteral("山田①").toUtf8(), TextEncoding::Utf8, QStringLiteral("山田①")},
        {"UTF-8 BOM alone",
         QByteArray("\xEF\xBB\xBF"
                    "abc"),
         TextEncoding::Utf8, QStringLiteral("abc")},
        {"cut UTF-8 sequence is not UTF-8", QByteArray("\xE5\xB1"), TextEncoding::Cp932, QString()},
    };
    for (const Case &c : cases) {
        TextShape shape;
        shape.feed(c.bytes);
        EXPECT_EQ(shape.encoding(), c.encoding) << c.why;
        // An empty expected text skips the decoding check, so the cut sequence is checked only for
        // its encoding.
        if (!c.text.isEmpty())
            EXPECT_EQ(decodeImportText(c.bytes), c.text) << c.why;
    }
}

TEST_F(HostileInputTest, AStrayQuoteInLfClipboardTextSwallowsNoRows)
{
    prompter.answer(Answer::Yes);
    // The quote before 引用 never closes; with LF-only text the rows after it must still split,
    // giving three stored rows.
    const ImportOutcome outcome = runClipboardImport(
        folder, entries, QStringLiteral("\t\t\t\t山田\t\"引用\n\t\t\t\t佐藤\n\t\t\t\t鈴木\n"), prompter, noProgress());
    ASSERT_TRUE(outcome.complete());
    EXPECT_EQ(listed(),
              (QStringList{on(QStringLiteral("佐藤")), on(QStringLiteral("山田")), on(QStringLiteral("鈴木"))}));
    // With the unclosed quote the message also carries the row count, 3行.
    EXPECT_EQ(prompter.last().text, importCountsWithRowsText(3, 0, 3));
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("3行")));
    // Closed quotes keep their line breaks inside the cell, and the message is the usual one.
    EXPECT_EQ(clipboardRowEnds(QStringLiteral("a\t\"x\ny\"\n")), QStringLiteral("a\t\"x\ny\"\r\n"));
    bool split = true;
    // For a closed quote split comes back false and the LF inside the cell is kept, while the row
    // end becomes CR LF.
    clipboardRowEnds(QStringLiteral("a\t\"x\ny\"\n"), &split);
    EXPECT_FALSE(split);
}

TEST_F(HostileInputTest, TheOlderLayoutRewriteTouchesOnlyOlderRecordFiles)
{
    const int group = 6;
    const QString g = store::GroupFolderPath(root, group);
    QStringList older;
    for (int i = 0; i < 14; ++i)
        older << QStringLiteral("行%1").arg(i);
    older[4] = QStringLiteral("古川");
    // Fourteen lines without a record header form the older layout; exporting rewrites the file so
    // its thirteenth line becomes the record header.
    dir.writeLines(QStringLiteral("data/Tiv_Data/Gro6/■  古川"), older);
    const QString csv = dir.path(QStringLiteral("out.csv"));
    ASSERT_TRUE(exportGroupToCsv(g, ExportMode::All, csv, noProgress()).ok());
    EXPECT_EQ(store::readTextLines(g + QStringLiteral("/■  古川"))->at(12), store::kRecordHeader);

    struct Case
    {
        const char *why;
        QByteArray bytes;
    } foreign[] = {
        {"picture with NUL bytes",
         QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + QByteArray(40, '\n') + QByteArray(20, '\r')},
        {"control characters", QByteArray(20, '\r') + "\x1b[0m"},
        {"not code page 932", QByteArray(20, '\r') + "\xA0\xFD"},
    };
    for (const Case &c : foreign) {
        dir.writeBytes(QStringLiteral("data/Tiv_Data/Gro6/■  異物"), c.bytes);
        const ExportOutcome outcome = exportGroupToCsv(g, ExportMode::All, csv, noProgress());
        EXPECT_EQ(outcome.status, ExportOutcome::Status::Failed) << c.why;
        EXPECT_EQ(readAll(g + QStringLiteral("/■  異物")), c.bytes) << c.why;
        // The error starts with the write-failure text and the full path of the foreign file.
        EXPECT_TRUE(outcome.error.startsWith(kCannotWrite + kCrLf + g + QStringLiteral("/■  異物"))) << c.why;
    }
    // A CP932 text with a tab and a lone LF still counts as an older record.
    EXPECT_TRUE(looksLikeOlderRecord(cp932(QStringLiteral("山田\r\n\tx\n"))));
}

TEST_F(HostileInputTest, ExportOutputsAndTheirErrors)
{
    const int group = 6;
    const QString g = store::GroupFolderPath(root, group);
    putRecord(root, group, on(QStringLiteral("山田")), record(QStringLiteral("山田"), QStringLiteral("メモ")));

    // Into a group folder: refused, whichever way the path gets there.
    const QStringList insides = {g + QStringLiteral("/x.csv"),
                                 store::GroupFolderPath(root, 9) + QStringLiteral("/x.csv"),
                                 root + QStringLiteral("Tiv_Data/Gro9/../Gro3/x.csv")};
    // Three ways into a group folder, including another group and a path that climbs out of Gro9
    // into Gro3 with ..; each is refused, and the error names the path as given.
    for (const QString &inside : insides) {
        const ExportOutcome refused = exportGroupToCsv(g, ExportMode::All, inside, noProgress());
        EXPECT_EQ(refused.status, ExportOutcome::Status::Failed) << inside;
        EXPECT_TRUE(refused.error.contains(inside)) << refused.error;
        EXPECT_FALSE(QFileInfo::exists(inside));
    }
    // A symbolic link to group 2's folder still counts as inside a group folder, while Tiv_Data
    // itself does not.
    QFile::link(store::GroupFolderPath(root, 2), dir.path(QStringLiteral("g2")));
    EXPECT_TRUE(isInsideGroupFolder(dir.path(QStringLiteral("g2/x.csv")), g));
    EXPECT_FALSE(isInsideGroupFolder(root + QStringLiteral("Tiv_Data/x.csv"), g));

    // The reason and the path follow the older message.
    const ExportOutcome missing =
        exportGroupToCsv(g, ExportMode::All, dir.path(QStringLiteral("none/x.csv")), noProgress());
    EXPECT_EQ(missing.error, kCannotWrite + kCrLf + dir.path(QStringLiteral("none/x.csv")) +
                                 QStringLiteral("\r\n（保存先のフォルダがありません）"));

    // A link is followed, the link stays; an existing file keeps its permissions.
    const QString target = dir.path(QStringLiteral("real.csv"));
    dir.writeBytes(QStringLiteral("real.csv"), "old");
    ::chmod(QFile::encodeName(target).constData(), 0640);
    QFile::link(target, dir.path(QStringLiteral("link.csv")));
    ASSERT_TRUE(exportGroupToCsv(g, ExportMode::All, dir.path(QStringLiteral("link.csv")), noProgress()).ok());
    EXPECT_TRUE(QFileInfo(dir.path(QStringLiteral("link.csv"))).isSymLink());
    EXPECT_TRUE(readAll(target).startsWith(cp932(csvHeaderLine())));
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // UTF-8 with a byte-order mark: the same text as the code page 932 file.
    const QString utf8 = dir.path(QStringLiteral("utf8.csv"));
    ASSERT_TRUE(exportGroupToCsv(g, ExportMode::All, utf8, noProgress(), CsvEncoding::Utf8).ok());
    const QByteArray u = readAll(utf8);
    EXPECT_TRUE(u.startsWith("\xEF\xBB\xBF"));
    // After the three byte-order-mark bytes, the UTF-8 text equals the decoded CP932 export of the
    // same group.
    EXPECT_EQ(QString::fromUtf8(u.mid(3)), store::decodeCp932(readAll(target)));
    // ...and it imports back.
    prompter.answer(Answer::Yes);
    // The Yes answers the start question; the UTF-8 export imports into group 4 with its memo
    // intact.
    ASSERT_TRUE(runFileImport(folder, entries, utf8, prompter, noProgress()).complete());
    EXPECT_EQ(store::ReadRecordFile(folder + QLatin1Char('/') + on(QStringLiteral("山田")))[store::Memo1],
              QStringLiteral("メモ"));
}

TEST_F(HostileInputTest, ADiskThatIsFullIsNamedAsTheReason)
{
    if (!QFileInfo(QStringLiteral("/dev/full")).exists())
        GTEST_SKIP() << "no /dev/full here";
    const int group = 6;
    const QString g = store::GroupFolderPath(root, group);
    putRecord(root, group, on(QStringLiteral("山田")), record(QStringLiteral("山田")));
    // A device is written through as it is; /dev/full answers every write with ENOSPC.
    const ExportOutcome full = exportGroupToCsv(g, ExportMode::All, QStringLiteral("/dev/full"), noProgress());
    EXPECT_EQ(full.status, ExportOutcome::Status::Failed);
    // ENOSPC is reported as the disk-full reason; writeErrorText gives the same reason for the
    // errno itself, under its own first line.
    EXPECT_EQ(full.error, kCannotWrite + kCrLf + QStringLiteral("/dev/full") +
                              QStringLiteral("\r\n（ディスクの空き容量が足りません）"));
    EXPECT_EQ(store::writeErrorText(QStringLiteral("/x"), ENOSPC),
              QStringLiteral("ファイルに書き込めませんでした\r\n/x\r\n（ディスクの空き容量が足りません）"));
}

TEST_F(HostileInputTest, ARecordFileThatIsNotOneStopsTheExportAndNamesIt)
{
    const int group = 6;
    const QString g = store::GroupFolderPath(root, group);
    putRecord(root, group, on(QStringLiteral("山田")), record(QStringLiteral("山田")));
    // Another program's file in the group folder: binary bytes, long enough to pass for a record.
    QByteArray junk;
    // Each line starts with bytes 1 and 2 and ends in CR LF; thirty lines are long enough to pass
    // for a record by length.
    for (int i = 0; i < 30; ++i)
        junk += QByteArray("\x01\x02", 2) + QByteArray::number(i) + "\r\n";
    const QString foreign = on(QStringLiteral("他のファイル"));
    dir.writeBytes(QStringLiteral("data/Tiv_Data/Gro6/") + foreign, junk);
    const QString out = dir.path(QStringLiteral("out.csv"));
    const ExportOutcome o = exportGroupToCsv(g, ExportMode::All, out, noProgress());
    EXPECT_EQ(o.status, ExportOutcome::Status::Failed);
    // entry names the file that stopped the export, as it stands in the group folder.
    EXPECT_EQ(o.entry, foreign);
    EXPECT_EQ(o.error, kCannotWrite + kCrLf + g + QLatin1Char('/') + foreign +
                           QStringLiteral("\r\n（Marbello帳のデータファイルではありません）"));
    EXPECT_FALSE(QFileInfo::exists(out)) << "no CSV file for a stopped export";
    EXPECT_EQ(readAll(g + QLatin1Char('/') + foreign), junk) << "the foreign file is left as it was";
    // reportExport shows the stored error once, as a warning with the text unchanged.
    reportExport(o, prompter);
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().icon, Icon::Warning);
    EXPECT_EQ(prompter.last().text, o.error);
}
