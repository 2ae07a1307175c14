#pragma once
// Item 17 of the print menu when the family's postcard program is absent: the address printer's
// window on the entries the first question chose, printing through the printer dialog.
#include <QString>
#include <QStringList>

class QWidget;

namespace print::ui {
class FormPrt;
}

namespace addressbook {
class AddressBook;
class BookPrintSource;
} // namespace addressbook

namespace addressbook::ui {

// The record files to address for a hand-off mode: "1" and "2" every marked entry of the list
// shown, in its order; "0" the entry in the editor. `editorFile` is where the editor's values
// are written for "0" (they print as they stand, saved or not, as a label does).
QStringList postcardEntries(AddressBook &book, BookPrintSource &source, const QString &mode, const QString &editorFile);

// Opens the address printer for the mode's entries; "印刷" goes through `formPrt`.
void openBuiltInPostcards(AddressBook &book, BookPrintSource &source, print::ui::FormPrt &formPrt, const QString &mode,
                          QWidget *parent);

} // namespace addressbook::ui
