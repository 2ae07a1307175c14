#pragma once
// The address book's state and its operations, without widgets: the group list, the record list
// of the current group, the sorted view, the selection, the record editor and the busy state.
// The main window renders this state and forwards the user's events; tests drive it directly.
#include "addressbook/fieldnames.h"
#include "addressbook/liststate.h"
#include "store/groupnames.h"
#include "store/record.h"
#include "store/textfile.h"

#include <QObject>
#include <QScopedValueRollback>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {
class Prompter;
class Desktop;
} // namespace platform
namespace picture {
class RecordPicture;
}

namespace addressbook {

inline const QString kCaption = QStringLiteral("Marbello[Wendaloomアプリ]");

// "Ver. 23.00" and five blanks: the right-aligned version label keeps off the window's edge.
QString versionLabelText(int major = MARBELLO_VERSION_MAJOR, int minor = MARBELLO_VERSION_MINOR);
// "12件(■3件 □9件)".
QString countsText(int total, int checked);
// The warning when an automatic write finds the tied record file gone (removed or renamed by
// another program): the entry's file name, what happened, and that "保存" stores what is shown.
QString tiedFileVanishedText(const QString &entry);
// The warning when an automatic write finds the tied record file replaced by another program
// (the import/export tool overwriting the entry): the same, for a file written over.
QString tiedFileReplacedText(const QString &entry);
// The warning when an entry opened in the editor is there but cannot be read: the editor shows it
// empty and lets go of the file, so that typing never writes the empty entry over it.
QString tiedFileUnreadableText(const QString &entry);
// Whether the program's arguments (without the program itself) are exactly "vapp5".
bool isVapp5Argument(const QStringList &arguments);

class AddressBook : public QObject
{
    Q_OBJECT
public:
    AddressBook(platform::Prompter &prompter, platform::Desktop &desktop, QObject *parent = nullptr);
    ~AddressBook() override;

    // --- where the data lives -------------------------------------------------------------
    void setDataRoot(const QString &dataRoot) { dataRoot_ = dataRoot; }
    const QString &dataRoot() const { return dataRoot_; }
    void setExchangeFolder(const QString &folder) { exchangeFolder_ = folder; }
    const QString &exchangeFolder() const { return exchangeFolder_; }
    // The title of every message box: the window caption.
    const QString &caption() const { return caption_; }
    platform::Prompter &prompter() const { return prompter_; }
    platform::Desktop &desktop() const { return desktop_; }

    // The user's names for Data1 to Data10 (captions of the editor's data labels).
    const FieldItemNames &fieldItemNames() const { return fieldItemNames_; }
    FieldItemNames &fieldItemNames() { return fieldItemNames_; }

    // Creates the data layout, loads the group names and selects the remembered group. False
    // (after a message) when the data folders could not be made.
    bool startUp();
    // Saves the group names with the selected group and tells how that went; the window saves
    // the settings after it. Nothing else is saved on the way out.
    store::WriteResult shutDown();

    // --- groups and the record list --------------------------------------------------------
    const store::GroupList &groups() const { return groups_; }
    int currentGroup() const { return groups_.selected; }
    // Replaces the group names (group rename); the selection is kept.
    void setGroupNames(const QStringList &names);
    // The group switch: hides the side panels, shows the group's folder with nothing selected,
    // refreshes the counts, and re-sorts when the sorted view is on.
    void SelectGroup(int n);
    // The folder the record list shows.
    const QString &groupFolder() const { return groupFolder_; }
    // The FileG listing of the current group folder, in list order.
    const QStringList &fileG() const { return fileG_; }
    // Re-reads FileG from disk and rewrites the counts label.
    void RefreshCounts();
    const QString &labelInfo() const { return labelInfo_; }

    // The sorted view (ListNarabi with its hidden companion ListTmp, the sort choice and the
    // item's caption) is held here once; the list operations build it and everyone asks. The
    // sort items and the source of the choice shown now are set on listState() itself.
    const ListState &listState() const { return listState_; }
    ListState &listState() { return listState_; }
    bool sortedView() const { return listState_.sortedOn(); }
    // Shows a sorted view built by the sort, with its choice.
    void showSortedView(const listops::SortedView &sorted);
    // Switches the sorted view on with these rows (the choice and caption staying) or off.
    void setSortedView(bool on, const QStringList &listNarabi = {}, const QStringList &listTmp = {});
    const QStringList &listNarabi() const { return listState_.names(); }
    const QStringList &listTmp() const { return listState_.keyRows(); }

    // The list the user sees: ListNarabi while the sorted view is on, else FileG.
    const QStringList &shownList() const { return sortedView() ? listState_.names() : fileG_; }
    int selectedIndex() const { return selected_; }
    QString selectedEntry() const;
    // Selecting an entry by code opens it, as a click does. -1 selects nothing.
    void selectEntry(int index);
    // Selects the entry with this text in the shown list (and opens it); false when absent.
    bool selectEntryText(const QString &entry);
    // A click on an entry: opens it in the editor and records it in the history, except while
    // busy. An entry whose file is gone changes nothing.
    void OpenListEntry(const QString &entry);

    // A double click on an entry asks for its mark to be toggled (markToggleRequested).
    void toggleMark(int index) { Q_EMIT markToggleRequested(index); }

    // --- busy state (the hourglass) -------------------------------------------------------
    bool busy() const { return busy_ > 0; }
    void beginBusy();
    void endBusy();
    class BusyScope
    {
    public:
        explicit BusyScope(AddressBook &book) : book_(book) { book_.beginBusy(); }
        ~BusyScope() { book_.endBusy(); }
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;

    private:
        AddressBook &book_;
    };

    // --- the record editor ------------------------------------------------------------------
    const store::AddressRecord &editor() const { return editor_; }
    QString field(int i) const { return editor_[i]; }
    QString honorific(int k) const { return k == 0 ? editor_.honorific1 : editor_.honorific2; }
    const QString &currentRecordPath() const { return currentRecordPath_; }
    void setCurrentRecordPath(const QString &path);
    // The group whose folder holds the tied record file, -1 when the editor is tied to none.
    // The entry's picture belongs to this group, whichever group the list shows.
    int currentRecordGroup() const;

    // The editor's tie follows what this program does to record files. A rename (a mark change)
    // of the tied file takes the tie along; a deletion, or another entry written over the tied
    // file, unties the editor: it keeps its texts and picture, writes nothing by itself, and
    // "保存" stores them as a new entry.
    void recordFileRenamed(const QString &oldPath, const QString &newPath);
    void recordFileReplaced(const QString &path);
    // The detached state: tied to no file, nothing written until "保存"; the texts stay.
    void untie();
    bool writeSuspended() const { return writeSuspended_; }
    void setWriteSuspended(bool on) { writeSuspended_ = on; }
    // Holds automatic writes back for its lifetime (the editor filled by code); the state before
    // comes back after.
    class WriteSuspension
    {
    public:
        explicit WriteSuspension(AddressBook &book) : rollback_(book.writeSuspended_, true) {}

    private:
        QScopedValueRollback<bool> rollback_;
    };
    bool autoSave() const { return autoSave_; }
    // Auto-save is a setting (the settings panel's box is its inverse); no message here.
    void setAutoSave(bool on) { autoSave_ = on; }

    // A change of a field's text, by the user or by code: the reactions of the editor follow
    // (Name1 loses its line breaks, an edit of Name1 detaches, others auto-save).
    void setField(int i, const QString &text);
    // A click or text change in an honorific box.
    void setHonorific(int k, const QString &text);

    void LoadEditorRecord(const QString &path);
    // Writes the editor to CurrentRecordPath; false when nothing could be written (no name,
    // suspended, or the write failed or was declined). The user has been told of a failure.
    bool WriteEditorRecord();
    void ClearEditor();
    // The "クリア" button: unties the editor, then empties it.
    void clearEntry();
    void SaveEntry();
    void DeleteEntry();
    void CopyEntryToClipboard();
    enum class MemoCopy { Top, Bottom };
    void CopyMemoToMemo2(MemoCopy where);

    // The record picture; may be null until a picture widget is plugged in.
    void setRecordPicture(picture::RecordPicture *picture) { picture_ = picture; }
    picture::RecordPicture *recordPicture() const { return picture_; }

    // How RefreshCounts reads the group's entry names (store::ListGroupFolder while unset); tivr
    // hands in the names it read ahead at start-up.
    void setFolderLister(std::function<QStringList(const QString &folder)> lister) { lister_ = std::move(lister); }

Q_SIGNALS:
    void groupsChanged();
    void groupSelected(int n);
    void listChanged(); // FileG or ListNarabi re-read or replaced
    void sortedViewChanged(bool on);
    void countsChanged(const QString &labelInfo);
    void selectionChanged(int index); // in the shown list
    void fieldChanged(int field);
    void honorificChanged(int k);
    void busyChanged(bool busy);
    void sidePanelsHideRequested();
    void focusListRequested();
    // The history follows these: an entry opened by the user (not while busy) is recorded, a
    // deleted one removed, and a line a family program sent is put on top and opened.
    void entryOpened(const QString &entry, int group);
    void entryDeleted(const QString &entry);
    void historyLineReceived(const QString &line);
    // A double click on an entry of the shown list: the check mark operations toggle it.
    void markToggleRequested(int index);
    // The sorted view must be built again for the group's entries (a group switch, a save).
    // The book asks only while someone builds it; without one the view stays as it is.
    void resortRequested();
    // The group names have been saved at shut-down.
    void shutDownFinished();

private:
    void setFieldQuietly(int i, const QString &text);
    void setHonorificQuietly(int k, const QString &text);
    void fillEditor(const store::AddressRecord &record);
    // With newName1, path is a new entry's name that is never written over another file (the
    // entry then lands under the next free numbered name, in currentRecordPath_).
    bool writeRecord(const QString &path, bool fromSave, const QString &newName1 = QString());
    // The entry's automatic writes on disk: its file's data, then its folder. Done when the entry
    // is left (another entry opened, the group switched, a new entry, the editor untied, a save
    // under another name) and at shut-down; a failure is told with the write error.
    void flushAutoSaved();
    // Asks whether characters code page 932 cannot hold may become "?"; on Yes the editor's
    // texts are changed so. False when the user goes back.
    bool settleUnmappable(const QString &unmappable);
    // The tied file has gone, or another program wrote over it: untie and tell the user once.
    void tiedFileLost(const QString &text);
    // Remembers which file the editor is tied to as it is now (its identity, size and time), so
    // an automatic write can tell whether another program replaced it meanwhile.
    void stampTiedFile();
    void setSelected(int index);
    // Whether the sorted view is on and someone sorts it again when asked.
    bool resorts() const;
    // After the sorted view changed: nothing selected, the lists shown anew.
    void sortedViewShown();

    platform::Prompter &prompter_;
    platform::Desktop &desktop_;
    picture::RecordPicture *picture_ = nullptr;
    // Set while 保存 opens the entry again after its picture could not be stored: the picture
    // shown stays, rather than the stored one (or none).
    bool keepShownPicture_ = false;
    QString caption_ = kCaption;
    QString dataRoot_;
    QString exchangeFolder_;

    store::GroupList groups_;
    QString groupFolder_;
    QStringList fileG_;
    std::function<QStringList(const QString &folder)> lister_;
    QString labelInfo_;
    ListState listState_;
    int selected_ = -1;

    int busy_ = 0;

    store::AddressRecord editor_;
    QString currentRecordPath_;
    bool writeSuspended_ = false;
    bool autoSave_ = true;
    // The tied file as it was when the editor last read or wrote it; empty when unknown.
    QByteArray tiedStamp_;
    // The path whose automatic write failed last: the message is not repeated at every
    // keystroke until a write to it succeeds or the editor is tied elsewhere.
    QString failedAutoSavePath_;
    // The record file the automatic writes have replaced without waiting for the disk; flushed
    // when the entry is left (flushAutoSaved).
    QString unflushedPath_;
    FieldItemNames fieldItemNames_;
};

} // namespace addressbook
