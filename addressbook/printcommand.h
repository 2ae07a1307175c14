#pragma once
// The batch print of the address book: "tivr [--data-root DIR] print labels|label|list|sheet ...".
// It opens no window, takes no lock (it works beside a running address book), reads the settings
// as the start-up does, and ends with 0, or with a Japanese message on standard error and a
// non-zero status.
#include <QStringList>
#include <QTextStream>

namespace print {
class PrinterSystem;
}

namespace addressbook {

// Exit statuses of the batch print.
enum PrintCommandStatus { PrintDone = 0, PrintFailed = 1, PrintBadArguments = 2, PrintUnknownData = 3 };

// Whether the arguments (without the program name) ask for the batch print: their first word
// that is not an option or an option's value is "print".
bool isPrintCommand(const QStringList &arguments);

QString printCommandHelp();

struct PrintCommandPlaces
{
    QString driveRoot;      // where qzpath.txt is looked for when --data-root is not given
    QString exchangeFolder; // tiv13.ini
};

// Runs the batch print (arguments without the program name).
int runPrintCommand(const QStringList &arguments, const PrintCommandPlaces &places, print::PrinterSystem &printers,
                    QTextStream &out, QTextStream &err);

// main's entry: makes the window-less application and runs the batch print with the real printers.
int runPrintCommandLine(int argc, char **argv);

} // namespace addressbook
