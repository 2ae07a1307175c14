/*
 * Adapts the address book to the print job's source interface by passing each call to the book it
 * was made with. Opening an entry goes through the book's selection, so the editor then holds that
 * entry. Only when that selection fails is the entry read from its file in the group folder.
 */
#include "addressbook/printsource.h"

#include "addressbook/addressbook.h"
#include "store/recordnames.h"

namespace addressbook {

void BookPrintSource::refresh()
{
    book_.RefreshCounts();
}

QStringList BookPrintSource::fileList() const
{
    return book_.fileG();
}

QStringList BookPrintSource::shownList() const
{
    return book_.shownList();
}

QStringList BookPrintSource::sortedList() const
{
    return book_.listNarabi();
}

store::AddressRecord BookPrintSource::openEntry(const QString &entry)
{
    // On success the record comes from the editor, which the selection has just filled.
    if (book_.selectEntryText(entry))
        return book_.editor();
    // An entry the list shown does not hold (gone meanwhile) prints from its file, if any.
    return readEntry(entry);
}

store::AddressRecord BookPrintSource::readEntry(const QString &entry) const
{
    return store::ReadRecordFile(book_.groupFolder() + QLatin1Char('/') + entry);
}

store::AddressRecord BookPrintSource::editorRecord() const
{
    return book_.editor();
}

QString BookPrintSource::groupName() const
{
    const store::GroupList &g = book_.groups();
    // A negative or out-of-range selection gives an empty name rather than reading past the list.
    return g.selected >= 0 && g.selected < g.names.size() ? g.names[g.selected] : QString();
}

void BookPrintSource::setBusy(bool busy)
{
    if (busy)
        book_.beginBusy();
    else
        book_.endBusy();
}

} // namespace addressbook
