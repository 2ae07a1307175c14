// The import's option that fills the address of rows that have a postal code and no address, in
// the window's run and on the command line.
#include "tests/tool/toolfixture.h"
#include "tool/commandline.h"
#include "tool/importer.h"
#include "tool/postalfill.h"
#include "tool/toolmessages.h"

#include <QTextStream>

using namespace tooltest;
using namespace tool;

namespace {

// The import options used by these tests: only fillPostal is set, so each run differs from a
// default run in that one option.
ImportOptions withPostal()
{
    ImportOptions options;
    options.fillPostal = true;
    return options;
}

// A CSV line: postal code, Address1, Name1 in the fifth cell.
QString row(const QString &postal, const QString &address, const QString &name)
{
    // The cells are the postal code, Address1, two empty cells, then the name in the fifth cell,
    // and seventeen more empty cells, so every row has 22 cells.
    return postal + QLatin1Char(',') + address + QStringLiteral(",,,") + name + QStringLiteral(",,,,,,,,,,,,,,,,,");
}

// The rows cover a code marked with 〒 and no address, a code with an address already written, no
// code at all, a code with no address found for it, and a code in full-width digits without a
// hyphen.
const QStringList kLines = {
    row(QStringLiteral("〒100-0001"), QString(), QStringLiteral("千代田")),
    row(QStringLiteral("100-0005"), QStringLiteral("大阪府大阪市北区"), QStringLiteral("書いてある")),
    row(QString(), QString(), QStringLiteral("番号なし")),
    row(QStringLiteral("999-9999"), QString(), QStringLiteral("不明")),
    row(QStringLiteral("２６００８２２"), QString(), QStringLiteral("蘇我")),
};

// Each test starts with a fresh temporary folder holding a data root with the tool's layout, and
// in.csv holding kLines; the imports go into group 4.
class PostalImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = makeDataRoot(dir);
        folder = store::GroupFolderPath(root, 4);
        dir.writeLines(QStringLiteral("in.csv"), kLines);
    }
    // Imported rows are stored as checked entries, so the file name is kChecked, kNameGap and the
    // row's Name1; this returns that record's Address1.
    QString address(const QString &name) const
    {
        return store::ReadRecordFile(folder + QLatin1Char('/') + QString(store::kChecked) + store::kNameGap +
                                     name)[store::Address1];
    }

    testsupport::TempDir dir;
    QString root;
    QString folder;
    GroupEntries entries;
    platform::testing::ScriptedPrompter prompter;
};

} // namespace

TEST_F(PostalImportTest, RowsWithACodeAndNoAddressTakeTheAddressOfTheCode)
{
    // The Yes answers the question asked before the import starts.
    prompter.answer(Answer::Yes);
    const ImportOutcome outcome =
        runFileImport(folder, entries, dir.path(QStringLiteral("in.csv")), prompter, noProgress(), withPostal());
    // All five rows are stored, even those given no address; filledAddresses counts only 千代田 and
    // 蘇我.
    EXPECT_EQ(outcome.succeeded(), 5);
    EXPECT_EQ(outcome.filledAddresses, 2);
    EXPECT_EQ(address(QStringLiteral("千代田")), QStringLiteral("東京都千代田区千代田"));
    // A row that already has an address keeps it, even though its code would give another, and it
    // is not counted.
    EXPECT_EQ(address(QStringLiteral("書いてある")), QStringLiteral("大阪府大阪市北区"));
    EXPECT_EQ(address(QStringLiteral("番号なし")), QString());
    EXPECT_EQ(address(QStringLiteral("不明")), QString());
    // Several 町域 (蘇我, 蘇我町): a batch cannot ask, so the prefecture and city they share.
    EXPECT_EQ(address(QStringLiteral("蘇我")), QStringLiteral("千葉県千葉市中央区"));
    // With the option on, the closing message adds a CR LF and a line with the count of filled
    // rows after the import counts.
    EXPECT_EQ(prompter.last().text, importCountsText(5, 0) + QStringLiteral("\r\n郵便番号から住所を入力：2件"));
}

TEST_F(PostalImportTest, OffByDefault)
{
    prompter.answer(Answer::Yes);
    // No options argument, so the default options apply and nothing is filled.
    const ImportOutcome outcome =
        runFileImport(folder, entries, dir.path(QStringLiteral("in.csv")), prompter, noProgress());
    EXPECT_EQ(outcome.filledAddresses, 0);
    EXPECT_EQ(address(QStringLiteral("千代田")), QString());
    EXPECT_EQ(prompter.last().text, importCountsText(5, 0));
}

TEST_F(PostalImportTest, ClipboardRowsAndTheCommandLineOption)
{
    prompter.answer(Answer::Yes);
    // Clipboard rows are tab-separated: the code in the first cell and the name in the fifth,
    // after four tabs.
    const ImportOutcome pasted = runClipboardImport(folder, entries, QStringLiteral("100-0013\t\t\t\t霞が関\r\n"),
                                                    prompter, noProgress(), withPostal());
    EXPECT_EQ(pasted.filledAddresses, 1);
    EXPECT_EQ(address(QStringLiteral("霞が関")), QStringLiteral("東京都千代田区霞が関"));

    const ToolPlaces places{dir.path(QStringLiteral("home/")), dir.path(QStringLiteral("prog/marbello")),
                            dir.path(QStringLiteral("config"))};
    QString out, err;
    QTextStream o(&out), e(&err);
    // The same in.csv is imported into group 5 from the command line, with --fill-postal after the
    // file.
    const int code = runCommandLine({QStringLiteral("--data-root"), root, QStringLiteral("import"), QStringLiteral("5"),
                                     dir.path(QStringLiteral("in.csv")), QStringLiteral("--fill-postal")},
                                    places, o, e, [] { return QByteArray(); });
    EXPECT_EQ(code, 0) << err;
    EXPECT_TRUE(out.contains(QStringLiteral("郵便番号から住所を入力：2件"))) << out;
    // The command-line run fills 千代田 in group 5 just as the window's run does in group 4.
    EXPECT_EQ(store::ReadRecordFile(store::GroupFolderPath(root, 5) + QLatin1Char('/') + QString(store::kChecked) +
                                    store::kNameGap + QStringLiteral("千代田"))[store::Address1],
              QStringLiteral("東京都千代田区千代田"));
    EXPECT_TRUE(commandLineHelp().contains(QStringLiteral("--fill-postal")));
}
