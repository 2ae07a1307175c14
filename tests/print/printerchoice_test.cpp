// The printer choice file as the printer dialog and the postcard printer read it.
#include "print/postcardsettings.h"
#include "print/printerchoice.h"
#include "tests/support/tempdir.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(PrinterChoiceFile, NameIsTheFirstLineUpToItsFirstComma)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString printer;
    };
    // Traced cases: "A,winspool,Ne00:" gives "A" because the first comma ends the name, a lone CR
    // ends the line while a lone LF stays inside the name, and an empty first line gives an empty
    // name even when a later line holds one.
    const Case cases[] = {
        {"as the dialog writes it", "Office\r\n\r\n\r\n\r\n\r\n", QStringLiteral("Office")},
        {"the Windows form", "A,winspool,Ne00:\r\n\r\n", QStringLiteral("A")},
        {"no line end", "Gone", QStringLiteral("Gone")},
        {"a lone CR ends the line", "Left\rRight\r\n", QStringLiteral("Left")},
        {"a lone LF does not", "Left\nRight\r\n", QStringLiteral("Left\nRight")},
        {"code page 932", testsupport::cp932(QStringLiteral("事務所のプリンタ,x\r\n")),
         QStringLiteral("事務所のプリンタ")},
        {"an empty first line", "\r\nOffice\r\n", QString()},
        {"an empty file", QByteArray(), QString()},
        {"a comma first", ",Office\r\n", QString()},
    };
    testsupport::TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case rewrites the same file in one folder, so both readers below see only this
        // case's bytes.
        dir.writeBytes(QStringLiteral("qzprttivr"), c.bytes);
        EXPECT_EQ(print::readPrinterChoice(dir.path(QStringLiteral("qzprttivr"))), c.printer);
        // rememberedPrinterName takes the folder rather than the file path and must find the same
        // name in every case.
        EXPECT_EQ(print::rememberedPrinterName(dir.path(QString()).chopped(1)), c.printer);
    }
    // Neither a missing file nor a folder in the file's place raises an error; both give an empty
    // name.
    EXPECT_EQ(print::readPrinterChoice(dir.path(QStringLiteral("none"))), QString()) << "missing";
    QDir().mkpath(dir.path(QStringLiteral("folder")));
    EXPECT_EQ(print::readPrinterChoice(dir.path(QStringLiteral("folder"))), QString()) << "a folder";
}
