/*
 * Turns a print hand-off mode into a list of record files and opens the postcard dialog on them.
 * Printing goes through the shared FormPrt, and the source is marked busy while it runs.
 */
#include "addressbook/ui/postcardwiring.h"

#include "addressbook/addressbook.h"
#include "addressbook/printsource.h"
#include "print/ui/postcarddialog.h"
#include "print/ui/postcardprinting.h"

#include <QTemporaryDir>

namespace addressbook::ui {

QStringList postcardEntries(AddressBook &book, BookPrintSource &source, const QString &mode, const QString &editorFile)
{
    // Mode "0" writes the editor's record to editorFile; if the write fails, the list is empty.
    if (mode == QLatin1String("0")) {
        // Characters outside code page 932 could not be in a saved entry either.
        if (!store::WriteRecordFile(editorFile, source.editorRecord(), store::Lossy::Allow).ok())
            return {};
        return {editorFile};
    }
    // The source is refreshed first so the marked entries match the list as shown now; each entry
    // name is joined to the group folder.
    source.refresh();
    QStringList paths;
    for (const QString &entry : print::markedEntries(source.shownList(), source.fileList().size()))
        paths << book.groupFolder() + QLatin1Char('/') + entry;
    return paths;
}

void openBuiltInPostcards(AddressBook &book, BookPrintSource &source, print::ui::FormPrt &formPrt, const QString &mode,
                          QWidget *parent)
{
    QTemporaryDir scratch;
    // The scratch directory gives mode "0" a place for the editor's record.
    const QStringList paths = postcardEntries(book, source, mode, scratch.filePath(QStringLiteral("editor")));
    print::ui::PostcardPrinting with{formPrt, book.prompter(), book.caption(), book.exchangeFolder(),
                                     [&source](bool busy) { source.setBusy(busy); }};
    print::ui::OpenPostcardDialog(paths, book.dataRoot(), book.exchangeFolder(), book.prompter(),
                                  print::ui::postcardPrintHandler(std::move(with)), parent);
}

} // namespace addressbook::ui
