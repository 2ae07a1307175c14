// The batch print "tivr print ...": arguments, errors and the PDF it writes, read back.
#include "addressbook/printcommand.h"
#include "print/qtprinters.h"
#include "print/settings.h"
#include "store/datafolder.h"
#include "store/record.h"
#include "store/recordnames.h"
#include "tests/addressbook/printcommandfixture.h"
#include "tests/support/pdftext.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace addressbook;
using testsupport::pdfWord;
using testsupport::pdfWords;

namespace {

// Fills group 2 with 14 entries 氏名00 to 氏名13. Every seventh one (06 and 13) is unmarked, which
// leaves 12 marked.
class PrintCommandTest : public addressbook::printtest::PrintCommandFixture
{
protected:
    PrintCommandTest()
    {
        for (int i = 0; i < 14; ++i)
            add(i % 7 == 6 ? QStringLiteral("□") : QStringLiteral("■"),
                QStringLiteral("氏名%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    // Unlike the postcard fixture, the mark is joined straight to the name with no gap, so lookups
    // in these tests use names such as ■氏名05.
    void add(const QString &mark, const QString &name)
    {
        store::AddressRecord r;
        r[store::PostalCode] = QStringLiteral("100-0001");
        r[store::Address1] = QStringLiteral("東京都千代田区");
        r[store::Name1] = name;
        ASSERT_TRUE(store::WriteRecordFile(store::EntryPath(dir.root(), 2, mark + name), r).ok());
    }
    QString pdf(const QString &name) const { return dir.path(name); }
};

// `print` is found at the start or after a `--data-root` option with its value. In the last case
// `print` is taken as that option's value, so no command word follows.
TEST(PrintCommandLine, RecognisesThePrintWordAfterOptions)
{
    EXPECT_TRUE(isPrintCommand({QStringLiteral("print"), QStringLiteral("labels"), QStringLiteral("0")}));
    EXPECT_TRUE(isPrintCommand({QStringLiteral("--data-root"), QStringLiteral("/x"), QStringLiteral("print")}));
    EXPECT_FALSE(isPrintCommand({}));
    EXPECT_FALSE(isPrintCommand({QStringLiteral("vapp5")}));
    EXPECT_FALSE(isPrintCommand({QStringLiteral("--data-root"), QStringLiteral("print")}));
}

// Prints all 12 marked entries as labels. A page of -1 means the word was not found, so 氏名06 is
// absent.
TEST_F(PrintCommandTest, LabelsOfEveryMarkedEntryGoToTheSheetPositions)
{
    ASSERT_EQ(run({QStringLiteral("print"), QStringLiteral("labels"), QStringLiteral("2"), QStringLiteral("--pdf"),
                   pdf(QStringLiteral("l.pdf"))}),
              0)
        << err.toStdString();
    EXPECT_TRUE(err.isEmpty());
    const auto words = pdfWords(pdf(QStringLiteral("l.pdf")));
    // Twelve marked entries (氏名06 and 氏名13 are not marked): one full sheet.
    EXPECT_EQ(pdfWord(words, QStringLiteral("氏名06")).page, -1);
    // 氏名03, the fourth label, sits at a different x and y from the first. 氏名12 is the twelfth
    // marked label because 氏名06 is skipped, and it is still on page 0, so the twelve fill one
    // sheet.
    const auto first = pdfWord(words, QStringLiteral("氏名00"));
    const auto fourth = pdfWord(words, QStringLiteral("氏名03"));
    const auto last = pdfWord(words, QStringLiteral("氏名12"));
    EXPECT_NEAR(first.xMin, 25.3, 0.2);
    EXPECT_NEAR(first.yMin, 25.3 + 4 * 5.2875, 0.2);
    EXPECT_NEAR(fourth.xMin, 112.9, 0.2);
    EXPECT_NEAR(fourth.yMin, 67.6 + 4 * 5.2875, 0.2);
    EXPECT_EQ(last.page, 0);
    EXPECT_NEAR(last.yMin, 236.8 + 4 * 5.2875, 0.2);

    // --start finishes a partly used sheet.
    ASSERT_EQ(run({QStringLiteral("print"), QStringLiteral("labels"), QStringLiteral("2"), QStringLiteral("--start"),
                   QStringLiteral("12"), QStringLiteral("--pdf"), pdf(QStringLiteral("s.pdf"))}),
              0);
    const auto started = pdfWords(pdf(QStringLiteral("s.pdf")));
    EXPECT_EQ(pdfWord(started, QStringLiteral("氏名00")).page, 0);
    EXPECT_NEAR(pdfWord(started, QStringLiteral("氏名00")).xMin, 112.9, 0.2);
    EXPECT_EQ(pdfWord(started, QStringLiteral("氏名01")).page, 1);
}

TEST_F(PrintCommandTest, OneLabelAtAPositionWithTheSettingsOfTheSettingsFile)
{
    // The settings file in the exchange folder holds its values as strings. A label width of 60
    // has to reach the layout, which the x of position 2 shows by adding 60 to the base.
    print::SettingsRecord settings;
    settings.labelWidth = QStringLiteral("60");
    settings.columns = QStringLiteral("3");
    ASSERT_TRUE(print::writeSettingsFile(print::SettingsFilePath(places.exchangeFolder), settings).ok());
    ASSERT_EQ(run({QStringLiteral("print"), QStringLiteral("label"), QStringLiteral("2"), QStringLiteral("■氏名05"),
                   QStringLiteral("--position"), QStringLiteral("2"), QStringLiteral("--pdf"),
                   pdf(QStringLiteral("one.pdf"))}),
              0)
        << err.toStdString();
    const auto words = pdfWords(pdf(QStringLiteral("one.pdf")));
    const auto name = pdfWord(words, QStringLiteral("氏名05"));
    EXPECT_NEAR(name.xMin, 20.3 + 60 + 5, 0.2);
    EXPECT_NEAR(name.yMin, 25.3 + 4 * 42.3 / 8, 0.2);
    // The word is counted on every page, to prove only the one label was printed.
    int names = 0;
    for (const auto &w : words)
        names += w.text == QStringLiteral("氏名05");
    EXPECT_EQ(names, 1);
}

// The list of group 2 leaves out the unmarked 氏名13. A sheet for a single named entry takes exactly
// one page.
TEST_F(PrintCommandTest, ListAndSheetOnA4)
{
    ASSERT_EQ(run({QStringLiteral("print"), QStringLiteral("list"), QStringLiteral("2"), QStringLiteral("--pdf"),
                   pdf(QStringLiteral("list.pdf"))}),
              0)
        << err.toStdString();
    const auto list = pdfWords(pdf(QStringLiteral("list.pdf")));
    EXPECT_NEAR(pdfWord(list, QStringLiteral("氏名00")).xMin, 16, 0.2);
    EXPECT_EQ(pdfWord(list, QStringLiteral("氏名13")).page, -1);
    ASSERT_EQ(run({QStringLiteral("print"), QStringLiteral("sheet"), QStringLiteral("2"), QStringLiteral("■氏名01"),
                   QStringLiteral("--pdf"), pdf(QStringLiteral("sheet.pdf"))}),
              0);
    const auto sheet = pdfWords(pdf(QStringLiteral("sheet.pdf")));
    EXPECT_NEAR(pdfWord(sheet, QStringLiteral("東京都千代田区")).xMin, 45, 0.2);
    EXPECT_EQ(testsupport::pdfPageCount(pdf(QStringLiteral("sheet.pdf"))), 1);
}

TEST_F(PrintCommandTest, ErrorsSayWhatIsWrongInJapaneseWithTheirStatus)
{
    struct Case
    {
        QStringList args;
        int status;
        QString message;
    };
    // The local `out` here is the PDF path each case could write. The last check confirms that no
    // case created it, even those that name a printer instead.
    const QString out = pdf(QStringLiteral("x.pdf"));
    const std::vector<Case> cases = {
        {{QStringLiteral("print"), QStringLiteral("labels"), QStringLiteral("60"), QStringLiteral("--pdf"), out},
         PrintUnknownData,
         QStringLiteral("グループが見つかりません: 60")},
        {{QStringLiteral("print"), QStringLiteral("sheet"), QStringLiteral("2"), QStringLiteral("■いない"),
          QStringLiteral("--pdf"), out},
         PrintUnknownData,
         QStringLiteral("データが見つかりません: ■いない")},
        {{QStringLiteral("print"), QStringLiteral("labels"), QStringLiteral("2"), QStringLiteral("--pdf"),
          pdf(QStringLiteral("no/folder/x.pdf"))},
         PrintFailed,
         QStringLiteral("に書き込めません。")},
        {{QStringLiteral("print"), QStringLiteral("labels"), QStringLiteral("2"), QStringLiteral("--printer"),
          QStringLiteral("no-such-queue")},
         PrintFailed,
         QStringLiteral("プリンタ「no-such-queue」が見つかりません。")},
        {{QStringLiteral("print"), QStringLiteral("labels"), QStringLiteral("2")},
         PrintBadArguments,
         QStringLiteral("--pdf か --printer のどちらか一方を指定して下さい")},
        {{QStringLiteral("print"), QStringLiteral("label"), QStringLiteral("2"), QStringLiteral("■氏名01"),
          QStringLiteral("--pdf"), out},
         PrintBadArguments,
         QStringLiteral("--position を指定して下さい")},
        {{QStringLiteral("print"), QStringLiteral("envelopes"), QStringLiteral("2")},
         PrintBadArguments,
         QStringLiteral("不明なコマンドです: envelopes")},
        {{QStringLiteral("print"), QStringLiteral("labels"), QStringLiteral("2"), QStringLiteral("--start"),
          QStringLiteral("13"), QStringLiteral("--pdf"), out},
         PrintBadArguments,
         QStringLiteral("開始位置は1から12までの数で指定して下さい")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(run(c.args), c.status);
        EXPECT_TRUE(err.contains(c.message)) << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

// Help goes to standard output and names every command and option, with nothing written to `err`.
TEST_F(PrintCommandTest, HelpNamesEveryCommandAndItsOptions)
{
    ASSERT_EQ(run({QStringLiteral("print"), QStringLiteral("--help")}), 0);
    for (const char *word :
         {"labels", "label", "list", "sheet", "--start", "--position", "--pdf", "--printer", "--data-root"})
        EXPECT_TRUE(out.contains(QLatin1String(word))) << word;
    EXPECT_TRUE(err.isEmpty());
}

// Group 3 has no stored entries, so nothing is marked. The labels command still ends with status 0
// and writes no file, whereas the postcard command ends the same case with `PrintFailed`.
TEST_F(PrintCommandTest, NoMarkedEntryWritesNoFile)
{
    ASSERT_EQ(run({QStringLiteral("print"), QStringLiteral("labels"), QStringLiteral("3"), QStringLiteral("--pdf"),
                   pdf(QStringLiteral("none.pdf"))}),
              0);
    EXPECT_FALSE(QFileInfo::exists(pdf(QStringLiteral("none.pdf"))));
}

} // namespace
