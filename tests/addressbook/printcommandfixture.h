#pragma once
// A data folder with an exchange folder and the batch print run on it, as "tivr --data-root DIR
// print ...", with its standard output and error kept.
#include "addressbook/printcommand.h"
#include "print/qtprinters.h"
#include "store/datafolder.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace addressbook::printtest {

class PrintCommandFixture : public ::testing::Test
{
protected:
    PrintCommandFixture()
    {
        store::EnsureDataLayout(dir.root());
        QDir().mkpath(dir.path(QStringLiteral("exchange")));
        places.driveRoot = dir.path(QStringLiteral("elsewhere/"));
        places.exchangeFolder = dir.path(QStringLiteral("exchange"));
    }
    int run(QStringList args)
    {
        out.clear();
        err.clear();
        QTextStream o(&out), e(&err);
        args.prepend(dir.root());
        args.prepend(QStringLiteral("--data-root"));
        return runPrintCommand(args, places, printers, o, e);
    }

    testsupport::TempDir dir;
    PrintCommandPlaces places;
    print::QtPrinterSystem printers;
    QString out, err;
};

} // namespace addressbook::printtest
