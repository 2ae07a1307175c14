#pragma once
// What a print job of the address book needs around the printer: the entries to print (the record
// list and the editor, as the address book holds them), the printer dialog, the settings read when
// the job starts, and the user to ask.
#include "print/printer.h"
#include "print/settings.h"
#include "store/record.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {
class Prompter;
}

namespace print {

// The address book's entries as a job sees them.
class PrintSource
{
public:
    virtual ~PrintSource() = default;
    // Re-reads the record list of the current group from its folder (and the counts).
    virtual void refresh() = 0;
    // The record list FileG, in list order.
    virtual QStringList fileList() const = 0;
    // The list the user sees: the sorted view ListNarabi while it is shown, else FileG.
    virtual QStringList shownList() const = 0;
    // ListNarabi as it stands (shown or not).
    virtual QStringList sortedList() const = 0;
    // Opens an entry of the list shown (as a selection by code does) and gives the editor's values.
    virtual store::AddressRecord openEntry(const QString &entry) = 0;
    // An entry's values read from its file without opening it (for a preview, which changes
    // nothing).
    virtual store::AddressRecord readEntry(const QString &entry) const = 0;
    // The editor's values now, saved or not.
    virtual store::AddressRecord editorRecord() const = 0;
    // The current group's name as the group list shows it.
    virtual QString groupName() const = 0;
    // The hourglass.
    virtual void setBusy(bool busy) = 0;
};

// A whole job drawn on a printer; the preview and the real print run the same one.
// startPosition is the first label position of a run of labels (1 for everything else).
using RenderJob = std::function<void(Printer &printer, int startPosition)>;

struct PrintRequest
{
    PageSetup page;
    // Label runs offer the position of the first label, 1 to labelPositions; 0 offers nothing.
    int labelPositions = 0;
    // Draws the job for a preview.
    RenderJob preview;
};

struct PrinterChoice
{
    // The printer to print on, owned by the chooser until its next use; null when the user
    // cancelled.
    Printer *printer = nullptr;
    int startPosition = 1;
    explicit operator bool() const { return printer != nullptr; }
};

// The printer dialog, or the command line's fixed choice.
class PrinterChooser
{
public:
    virtual ~PrinterChooser() = default;
    virtual PrinterChoice ChoosePrinter(const PrintRequest &request) = 0;
};

struct PrintContext
{
    platform::Prompter &prompter;
    QString caption; // title of the questions
    PrintSource &source;
    PrinterChooser &chooser;
    SettingsRecord settings; // as the panel shows them when the job starts
    QString fontName;        // the label font (LabelName2's)
};

// The entries of `list` that begin with "■", among its first `count` (the length of the record
// list FileG, which bounds every print loop), in the list's order.
QStringList markedEntries(const QStringList &list, qsizetype count);

// Runs a job on the chosen printer: begins the document, draws, ends it. False when the printer
// could not start or finish; the printer's errorText() says why.
bool runJob(Printer &printer, const PageSetup &page, const std::function<void(Printer &)> &draw);

} // namespace print
