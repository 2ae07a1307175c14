#pragma once
// Entries straight from a group folder, for printing without the address book's window (the
// batch command line): the record list is the folder's listing, opening an entry reads its file,
// and the "editor" holds the one entry named for a single print.
#include "print/printjob.h"

namespace print {

class FolderPrintSource : public PrintSource
{
public:
    FolderPrintSource(const QString &groupFolder, const QString &groupName, const QString &editorEntry = {});
    void refresh() override;
    QStringList fileList() const override { return files_; }
    QStringList shownList() const override { return files_; }
    QStringList sortedList() const override { return {}; }
    store::AddressRecord openEntry(const QString &entry) override { return readEntry(entry); }
    store::AddressRecord readEntry(const QString &entry) const override;
    store::AddressRecord editorRecord() const override { return editor_; }
    QString groupName() const override { return groupName_; }
    void setBusy(bool) override {}

private:
    QString folder_;
    QString groupName_;
    QStringList files_;
    store::AddressRecord editor_;
};

} // namespace print
