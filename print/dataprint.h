#pragma once
// Entries on A4 paper: a list of the marked entries, several to a page under a page header, or a
// sheet of one page with every field of the editor's entry.
#include "print/printjob.h"

namespace print {

struct DataPrintSettings
{
    double left = 15;   // L (mm)
    double top = 0;     // T (mm)
    bool frames = true; // rules and boxes
    QString fontName = QStringLiteral("ＭＳ ゴシック");
    std::array<QString, kFieldItemCount> itemNames; // captions of Data1 to Data10
};

DataPrintSettings dataPrintSettings(const SettingsRecord &settings, const QString &fontName);

// Entries to a page for a line height h (mm) at 10 points: 55.04 / h to the nearest integer, a
// half to the even neighbour; at least 1.
int entriesPerPage(double lineHeightMm);

// The list for the given records (already in the order of the mode), P to a page. `record(i)`
// gives the i-th entry's values as it is printed.
void renderDataList(Printer &printer, const DataPrintSettings &s, const QString &groupName, int mode, int count,
                    const std::function<store::AddressRecord(int)> &record, int perPage);
// The one-page sheet of a record.
void renderDataSheet(Printer &printer, const DataPrintSettings &s, const store::AddressRecord &record);

// The menu's A4 print: the list of the marked entries in mode 1 (record list order) or 2 (sorted
// view order), or the sheet of the editor's entry. False when nothing was sent.
bool PrintDataList(PrintContext &context, int mode, QString *errorText = nullptr);
bool PrintDataSheet(PrintContext &context, QString *errorText = nullptr);

} // namespace print
