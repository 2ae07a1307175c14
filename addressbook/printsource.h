#pragma once
// The address book's entries as a print job sees them: the record list, the sorted view and the
// editor of the running window. Opening an entry selects it, as the print's own loop did.
#include "print/printjob.h"

namespace addressbook {

class AddressBook;

class BookPrintSource : public print::PrintSource
{
public:
    explicit BookPrintSource(AddressBook &book) : book_(book) {}
    void refresh() override;
    QStringList fileList() const override;
    QStringList shownList() const override;
    QStringList sortedList() const override;
    store::AddressRecord openEntry(const QString &entry) override;
    store::AddressRecord readEntry(const QString &entry) const override;
    store::AddressRecord editorRecord() const override;
    QString groupName() const override;
    void setBusy(bool busy) override;

private:
    AddressBook &book_;
};

} // namespace addressbook
