/*
 * Serves prints from a group folder. The constructor lists the folder, then reads the named editor
 * entry if one is given, and each entry is read from its file in the folder.
 */
#include "print/foldersource.h"

#include "store/recordnames.h"

namespace print {

FolderPrintSource::FolderPrintSource(const QString &groupFolder, const QString &groupName, const QString &editorEntry)
    : folder_(groupFolder), groupName_(groupName)
{
    refresh();
    if (!editorEntry.isEmpty())
        editor_ = readEntry(editorEntry);
}

void FolderPrintSource::refresh()
{
    files_ = store::ListGroupFolder(folder_);
}

store::AddressRecord FolderPrintSource::readEntry(const QString &entry) const
{
    return store::ReadRecordFile(folder_ + QLatin1Char('/') + entry);
}

} // namespace print
