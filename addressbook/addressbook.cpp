#include "addressbook/addressbook.h"

#include "addressbook/editorrules.h"
#include "addressbook/groupload.h"

#include "picture/recordpicture.h"
#include "platform/desktop.h"
#include "platform/prompter.h"
#include "platform/version.h"
#include "store/batchwriter.h"
#include "store/cp932.h"
#include "store/datafolder.h"
#include "store/recordnames.h"
#include "store/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QScopedValueRollback>

#include <cerrno>
#include <sys/stat.h>
#include <utility>

namespace addressbook {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
using Icon = platform::Prompter::Icon;
using Buttons = platform::Prompter::Buttons;
using Answer = platform::Prompter::Answer;

// Which file a path names now and what it holds, as far as its metadata tells: the file's
// identity, size and modification time. Empty when there is no file.
QByteArray fileStamp(const QString &path)
{
    struct stat st = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QByteArray();
    return QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino)) + ':' +
           QByteArray::number(qlonglong(st.st_size)) + ':' + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
}

QString withoutCrLfPairs(QString text)
{
    text.remove(kCrLf);
    return text;
}

// IndexMark holds one character, as its box does: what the editor writes is what it shows.
QString fittedToField(int i, const QString &text)
{
    if (i != store::IndexMark || text.size() <= 1)
        return text;
    const bool pair = text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate();
    return text.left(pair ? 2 : 1);
}

} // namespace

QString versionLabelText(int major, int minor)
{
    return platform::versionText(major, minor) + QStringLiteral("     ");
}

QString countsText(int total, int checked)
{
    return QString::number(total) + QStringLiteral("件(■") + QString::number(checked) + QStringLiteral("件 □") +
           QString::number(total - checked) + QStringLiteral("件)");
}

bool isVapp5Argument(const QStringList &arguments)
{
    return arguments.size() == 1 && arguments.first() == QLatin1String("vapp5");
}

AddressBook::AddressBook(platform::Prompter &prompter, platform::Desktop &desktop, QObject *parent)
    : QObject(parent), prompter_(prompter), desktop_(desktop)
{
}

AddressBook::~AddressBook()
{
    // No message any more: the window has gone.
    if (!unflushedPath_.isEmpty())
        store::flushWrittenFile(unflushedPath_);
}

bool AddressBook::startUp()
{
    QString failed;
    if (!store::EnsureDataLayout(dataRoot_, store::Layout::AddressBook, &failed)) {
        prompter_.message(Icon::Critical, caption_,
                          QStringLiteral("データを保存するフォルダを作成できませんでした。") + kCrLf + failed);
        return false;
    }
    groups_ = LoadGroupNames(dataRoot_, prompter_, caption_);
    Q_EMIT groupsChanged();
    SelectGroup(groups_.selected < 0 ? 0 : groups_.selected);
    return true;
}

store::WriteResult AddressBook::shutDown()
{
    flushAutoSaved();
    store::WriteResult result = store::SaveGroupNames(dataRoot_, groups_);
    Q_EMIT shutDownFinished();
    return result;
}

void AddressBook::setGroupNames(const QStringList &names)
{
    groups_.names = names;
    Q_EMIT groupsChanged();
}

void AddressBook::SelectGroup(int n)
{
    flushAutoSaved();
    Q_EMIT sidePanelsHideRequested();
    groups_.selected = n;
    groupFolder_ = store::GroupFolderPath(dataRoot_, n);
    selected_ = -1;
    RefreshCounts();
    Q_EMIT groupSelected(n);
    Q_EMIT selectionChanged(-1);
    if (resorts()) {
        Q_EMIT resortRequested();
        // The sorted view is built by opening the group's entries one after another, so the
        // editor ends empty and tied to none, as after every build: an entry of the group left
        // behind stays on screen only in the plain list.
        if (!fileG_.isEmpty())
            clearEntry();
    }
}

bool AddressBook::resorts() const
{
    return sortedView() && isSignalConnected(QMetaMethod::fromSignal(&AddressBook::resortRequested));
}

void AddressBook::RefreshCounts()
{
    const QString keep = selectedEntry();
    fileG_ = lister_ ? lister_(groupFolder_) : store::ListGroupFolder(groupFolder_);
    int checked = 0;
    for (const QString &name : std::as_const(fileG_))
        if (name.startsWith(store::kChecked))
            ++checked;
    labelInfo_ = countsText(int(fileG_.size()), checked);
    // A re-read keeps the selected entry selected when it is still there.
    selected_ = keep.isEmpty() ? -1 : int(shownList().indexOf(keep));
    Q_EMIT listChanged();
    Q_EMIT selectionChanged(selected_);
    Q_EMIT countsChanged(labelInfo_);
}

void AddressBook::showSortedView(const listops::SortedView &sorted)
{
    listState_.show(sorted);
    sortedViewShown();
}

void AddressBook::setSortedView(bool on, const QStringList &listNarabi, const QStringList &listTmp)
{
    listState_.setRows(on, listNarabi, listTmp);
    sortedViewShown();
}

void AddressBook::sortedViewShown()
{
    const bool on = sortedView();
    selected_ = -1;
    Q_EMIT sortedViewChanged(on);
    Q_EMIT listChanged();
    Q_EMIT selectionChanged(-1);
}

QString AddressBook::selectedEntry() const
{
    const QStringList &list = shownList();
    return selected_ >= 0 && selected_ < list.size() ? list[selected_] : QString();
}

void AddressBook::setSelected(int index)
{
    selected_ = index;
    Q_EMIT selectionChanged(index);
}

void AddressBook::selectEntry(int index)
{
    if (index < 0 || index >= shownList().size()) {
        setSelected(-1);
        return;
    }
    setSelected(index);
    OpenListEntry(shownList()[index]);
}

bool AddressBook::selectEntryText(const QString &entry)
{
    const int index = int(shownList().indexOf(entry));
    if (index < 0)
        return false;
    selectEntry(index);
    return true;
}

void AddressBook::OpenListEntry(const QString &entry)
{
    const QString path = groupFolder_ + QLatin1Char('/') + entry;
    if (entry.isEmpty() || !QFileInfo::exists(path))
        return;
    setCurrentRecordPath(path);
    LoadEditorRecord(path);
    if (busy())
        return;
    Q_EMIT entryOpened(entry, currentGroup());
}

void AddressBook::beginBusy()
{
    if (busy_++ == 0)
        Q_EMIT busyChanged(true);
}

void AddressBook::endBusy()
{
    if (busy_ > 0 && --busy_ == 0)
        Q_EMIT busyChanged(false);
}

// ---- editor -----------------------------------------------------------------------------

void AddressBook::setFieldQuietly(int i, const QString &value)
{
    const QString text = fittedToField(i, value);
    if (editor_[i] == text)
        return;
    editor_[i] = text;
    Q_EMIT fieldChanged(i);
}

void AddressBook::setHonorificQuietly(int k, const QString &text)
{
    QString &h = k == 0 ? editor_.honorific1 : editor_.honorific2;
    if (h == text)
        return;
    h = text;
    Q_EMIT honorificChanged(k);
}

void AddressBook::setField(int i, const QString &value)
{
    if (i < 0 || i >= store::RecordFieldCount)
        return;
    const QString text = fittedToField(i, value);
    if (editor_[i] == text)
        return;
    editor_[i] = text;
    Q_EMIT fieldChanged(i);
    // Name1 names the file, so it never keeps a line break.
    setFieldQuietly(store::Name1, withoutCrLfPairs(editor_[store::Name1]));
    if (i == store::Name1) {
        if (!writeSuspended_) {
            // A new name makes a new entry: the old file stays as it is until "保存".
            currentRecordPath_.clear();
            writeSuspended_ = true;
        }
        return;
    }
    if (autoSave_)
        WriteEditorRecord();
}

void AddressBook::setHonorific(int k, const QString &text)
{
    setHonorificQuietly(k, text);
    if (autoSave_)
        WriteEditorRecord();
}

void AddressBook::fillEditor(const store::AddressRecord &record)
{
    for (int i = 0; i < store::RecordFieldCount; ++i)
        setFieldQuietly(i, record[i]);
    setHonorificQuietly(0, record.honorific1);
    setHonorificQuietly(1, record.honorific2);
}

void AddressBook::LoadEditorRecord(const QString &path)
{
    writeSuspended_ = true;
    // Taken before reading: a file replaced while it is read is told apart at the next write.
    if (path == currentRecordPath_)
        stampTiedFile();
    const store::AddressRecord record = store::ReadRecordFile(path);
    fillEditor(record);
    failedAutoSavePath_.clear();
    if (picture_ && currentRecordGroup() >= 0 && !keepShownPicture_)
        picture_->show(currentRecordPath_, currentRecordGroup());
    writeSuspended_ = false;
    // A file that is there but cannot be read comes back as an empty entry (no Name1).
    QVarLengthArray<char, 8192> bytes;
    if (record[store::Name1].isEmpty() && path == currentRecordPath_ && !busy() && QFileInfo::exists(path) &&
        !store::readFileInto(path, bytes))
        tiedFileLost(tiedFileUnreadableText(QFileInfo(path).fileName()));
}

bool AddressBook::WriteEditorRecord()
{
    if (editor_[store::Name1].isEmpty() || writeSuspended_ || currentRecordPath_.isEmpty())
        return false;
    // An automatic write only ever rewrites the entry it is tied to: it never brings back a
    // file that is gone, nor writes what is shown over what another program put there.
    const QByteArray now = fileStamp(currentRecordPath_);
    if (now.isEmpty()) {
        tiedFileLost(tiedFileVanishedText(QFileInfo(currentRecordPath_).fileName()));
        return false;
    }
    if (!tiedStamp_.isEmpty() && now != tiedStamp_) {
        tiedFileLost(tiedFileReplacedText(QFileInfo(currentRecordPath_).fileName()));
        return false;
    }
    for (int i = 0; i <= store::IndexMark; ++i)
        setFieldQuietly(i, store::withoutLineBreaks(editor_[i]));
    if (!writeRecord(currentRecordPath_, false))
        return false;
    if (picture_ && currentRecordGroup() >= 0)
        picture_->save(currentRecordPath_, currentRecordGroup());
    return true;
}

int AddressBook::currentRecordGroup() const
{
    return currentRecordPath_.isEmpty() ? -1 : store::GroupOfEntryPath(dataRoot_, currentRecordPath_);
}

void AddressBook::setCurrentRecordPath(const QString &path)
{
    if (path != unflushedPath_)
        flushAutoSaved();
    currentRecordPath_ = path;
    stampTiedFile();
}

void AddressBook::stampTiedFile()
{
    tiedStamp_ = fileStamp(currentRecordPath_);
}

void AddressBook::untie()
{
    flushAutoSaved();
    currentRecordPath_.clear();
    tiedStamp_.clear();
    writeSuspended_ = true;
    failedAutoSavePath_.clear();
}

void AddressBook::recordFileRenamed(const QString &oldPath, const QString &newPath)
{
    // A rename keeps the file itself, so what was remembered of it still holds.
    if (!currentRecordPath_.isEmpty() && currentRecordPath_ == oldPath)
        currentRecordPath_ = newPath;
    if (!unflushedPath_.isEmpty() && unflushedPath_ == oldPath)
        unflushedPath_ = newPath;
}

void AddressBook::recordFileReplaced(const QString &path)
{
    if (!currentRecordPath_.isEmpty() && currentRecordPath_ == path)
        untie();
}

namespace {
QString tiedFileLostText(const QString &entry, const QString &what)
{
    return entry + kCrLf + what + kCrLf + kCrLf + QStringLiteral("表示中の内容は自動では保存されません。") + kCrLf +
           QStringLiteral("[保存]をクリックすると、表示中の内容を新しいデータとして登録します。");
}
} // namespace

QString tiedFileVanishedText(const QString &entry)
{
    return tiedFileLostText(entry,
                            QStringLiteral("このデータのファイルが見つかりません。") + kCrLf +
                                QStringLiteral("他のプログラムで削除されたか、名前が変更された可能性があります。"));
}

QString tiedFileReplacedText(const QString &entry)
{
    return tiedFileLostText(entry, QStringLiteral("このデータのファイルは他のプログラムで書き換えられています。") +
                                       kCrLf +
                                       QStringLiteral("表示中の内容で上書きすると、書き換えられた内容が失われます。"));
}

QString tiedFileUnreadableText(const QString &entry)
{
    return tiedFileLostText(entry,
                            QStringLiteral("このデータのファイルを読み込めません。") + kCrLf +
                                QStringLiteral("ファイルが壊れているか、読み取りが許可されていない可能性があります。"));
}

void AddressBook::tiedFileLost(const QString &text)
{
    untie();
    prompter_.message(Icon::Warning, caption_, text);
}

bool AddressBook::settleUnmappable(const QString &unmappable)
{
    if (prompter_.message(Icon::Question, caption_, unmappableQuestionText(unmappable), Buttons::YesNo) != Answer::Yes)
        return false;
    // The editor shows what the file will hold.
    const WriteSuspension quiet(*this);
    for (int i = 0; i < store::RecordFieldCount; ++i)
        setFieldQuietly(i, replacedByQuestionMarks(editor_[i], unmappable));
    setHonorificQuietly(0, replacedByQuestionMarks(editor_.honorific1, unmappable));
    setHonorificQuietly(1, replacedByQuestionMarks(editor_.honorific2, unmappable));
    return true;
}

void AddressBook::flushAutoSaved()
{
    if (unflushedPath_.isEmpty())
        return;
    const QString path = std::exchange(unflushedPath_, QString());
    // A file gone meanwhile (deleted, or renamed by another program) has nothing left to flush.
    const int err = store::flushWrittenFile(path);
    if (err && err != ENOENT)
        prompter_.message(Icon::Warning, caption_, store::writeErrorText(path, err));
}

bool AddressBook::writeRecord(const QString &path, bool fromSave, const QString &newName1)
{
    // The automatic writes at every keystroke do not wait for the disk (the file still takes
    // its name only whole); the entry is flushed when it is left. A save waits.
    const store::Flush flush = fromSave ? store::Flush::Now : store::Flush::Later;
    if (!unflushedPath_.isEmpty() && unflushedPath_ != path)
        flushAutoSaved();
    auto write = [&](store::Lossy lossy) {
        return newName1.isEmpty() ? store::WriteRecordFile(path, editor_, lossy, flush)
                                  : store::WriteNewRecordFile(path, newName1, editor_, lossy, &currentRecordPath_);
    };
    store::WriteResult result = write(store::Lossy::Refuse);
    if (result.status == store::WriteResult::Status::Unmappable) {
        if (!settleUnmappable(result.unmappable))
            return false;
        result = write(store::Lossy::Allow);
    }
    if (result.status == store::WriteResult::Status::Failed) {
        // Auto-save runs at every keystroke: one message per file is enough until it works.
        if (fromSave || failedAutoSavePath_ != path)
            prompter_.message(Icon::Warning, caption_, result.error);
        if (!fromSave)
            failedAutoSavePath_ = path;
        return false;
    }
    failedAutoSavePath_.clear();
    if (flush == store::Flush::Later)
        unflushedPath_ = path;
    else if (unflushedPath_ == path)
        unflushedPath_.clear(); // written again and flushed
    if (result.ok() && path == currentRecordPath_)
        stampTiedFile();
    return result.ok();
}

void AddressBook::ClearEditor()
{
    writeSuspended_ = true;
    for (int i = 0; i < store::RecordFieldCount; ++i)
        setFieldQuietly(i, QString());
    if (picture_)
        picture_->clear();
    writeSuspended_ = false;
}

void AddressBook::clearEntry()
{
    flushAutoSaved();
    currentRecordPath_.clear();
    ClearEditor();
}

void AddressBook::SaveEntry()
{
    setField(store::Name1, store::MakeSafeName(editor_[store::Name1]));
    setField(store::Name1, store::withoutLineBreaks(editor_[store::Name1]));
    if (editor_[store::Name1].isEmpty()) {
        prompter_.message(Icon::Warning, caption_, QStringLiteral("氏名１が入力されていません"));
        return;
    }
    // Characters the record file cannot hold are settled before the name is chosen, so the
    // file name and the stored Name1 agree.
    QString whole;
    for (int i = 0; i < store::RecordFieldCount; ++i)
        whole += editor_[i];
    whole += editor_.honorific1 + editor_.honorific2;
    const QString unmappable = store::unmappableCp932(whole);
    if (!unmappable.isEmpty()) {
        if (!settleUnmappable(unmappable))
            return;
        setField(store::Name1, store::MakeSafeName(editor_[store::Name1]));
    }
    const QString name1 = editor_[store::Name1];

    QString accepted;
    {
        BusyScope hourglass(*this);
        // Names are matched against the folder as it is now: an entry another program added
        // since the last re-read must be asked about, never silently replaced.
        RefreshCounts();
        for (const QString &entry : store::matchingFileNames(name1, fileG_)) {
            const store::AddressRecord stored = store::ReadRecordFile(groupFolder_ + QLatin1Char('/') + entry);
            const QString text = name1 + kCrLf + QStringLiteral("は既に登録されています。上書き保存しますか？") +
                                 kCrLf + QString(20, QLatin1Char('-')) + kCrLf + entry + kCrLf + kCrLf +
                                 store::RecordSummary(stored);
            if (prompter_.message(Icon::Question, caption_, text, Buttons::YesNo) == Answer::Yes) {
                accepted = entry;
                break;
            }
        }
    }
    QString target = store::NewRecordFileName(name1, fileG_, accepted);
    const QString targetPath = groupFolder_ + QLatin1Char('/') + target;

    if (!accepted.isEmpty() && currentRecordPath_.isEmpty()) {
        const QString text =
            QStringLiteral("データ合成しますか？") + kCrLf + QStringLiteral("(空白の項目を以前のデータから読み込む)");
        if (prompter_.message(Icon::Question, caption_, text, Buttons::YesNo) == Answer::Yes) {
            const store::AddressRecord stored = store::ReadRecordFile(targetPath);
            for (int i = 0; i < store::RecordFieldCount; ++i) {
                if (editor_[i].isEmpty()) {
                    writeSuspended_ = true;
                    setField(i, stored[i]);
                    writeSuspended_ = false;
                }
            }
        }
    }

    prompter_.message(Icon::Information, caption_, target + QStringLiteral("として登録します"));

    const QString previousPath = currentRecordPath_;
    const bool previousSuspended = writeSuspended_;
    currentRecordPath_ = targetPath;
    writeSuspended_ = false;
    for (int i = 0; i <= store::IndexMark; ++i)
        setFieldQuietly(i, store::withoutLineBreaks(editor_[i]));
    if (!writeRecord(targetPath, true, accepted.isEmpty() ? name1 : QString())) {
        // Nothing was stored: the editor keeps every text and stays as it was, so the user
        // can correct the entry and save again.
        currentRecordPath_ = previousPath;
        writeSuspended_ = previousSuspended;
        return;
    }
    target = currentRecordPath_.mid(groupFolder_.size() + 1); // another program may have taken the name
    flushAutoSaved(); // the entry written automatically before, when it was another file
    // A picture that could not be stored has been told; it stays shown when the entry is opened
    // again below, so a later 保存 can still store it.
    const bool pictureStored =
        !picture_ || currentRecordGroup() < 0 || picture_->saveTelling(currentRecordPath_, currentRecordGroup());
    RefreshCounts();
    Q_EMIT focusListRequested();

    BusyScope hourglass(*this);
    if (resorts())
        Q_EMIT resortRequested();
    const QScopedValueRollback keepPicture(keepShownPicture_, !pictureStored);
    selectEntryText(target);
}

void AddressBook::DeleteEntry()
{
    const int index = selected_;
    const QString entry = selectedEntry();
    if (entry.isEmpty()) {
        prompter_.message(Icon::Warning, caption_, QStringLiteral("削除するデータを選択して下さい"));
        return;
    }
    const QString path = groupFolder_ + QLatin1Char('/') + entry;
    if (!QFileInfo::exists(path)) {
        RefreshCounts();
        return;
    }
    if (prompter_.message(Icon::Question, caption_, entry + QStringLiteral(" を削除しますか？"), Buttons::YesNo) !=
        Answer::Yes)
        return;

    const bool fileView = !sortedView();
    if (fileView)
        beginBusy();
    if (!QFile::remove(path)) {
        if (fileView)
            endBusy();
        prompter_.message(Icon::Warning, caption_,
                          entry + QStringLiteral(" を削除できませんでした。") + kCrLf +
                              QStringLiteral("ファイルが書き込み禁止のフォルダにある可能性があります。"));
        RefreshCounts();
        return;
    }
    Q_EMIT entryDeleted(entry);
    // The picture shown is the deleted entry's own only while the editor is tied to it; the
    // picture of an entry that stays is never deleted.
    const bool tiedToDeleted = currentRecordPath_ == path;
    if (fileView && picture_ && tiedToDeleted)
        picture_->remove();
    // What the editor shows stays, tied to nothing: typing writes nothing back.
    recordFileReplaced(path);

    fileG_ = store::ListGroupFolder(groupFolder_);
    if (!fileView)
        listState_.removeRow(index);
    selected_ = -1;
    Q_EMIT listChanged();
    const QStringList &list = shownList();
    if (list.isEmpty()) {
        setSelected(-1);
        Q_EMIT focusListRequested();
    } else {
        selectEntry(std::min(index, int(list.size()) - 1));
    }
    if (fileView)
        endBusy();
    RefreshCounts();
}

void AddressBook::CopyEntryToClipboard()
{
    QString text;
    for (int i = 0; i < store::RecordFieldCount; ++i)
        text += editor_[i] + kCrLf;
    desktop_.setClipboardText(text);
}

void AddressBook::CopyMemoToMemo2(MemoCopy where)
{
    const QString memo1 = editor_[store::Memo1];
    const QString memo2 = editor_[store::Memo2];
    if (where == MemoCopy::Top)
        setField(store::Memo2, memo1 + kCrLf + kCrLf + memo2);
    else
        setField(store::Memo2, memo2.isEmpty() ? memo1 : memo2 + kCrLf + kCrLf + memo1);
}

} // namespace addressbook
