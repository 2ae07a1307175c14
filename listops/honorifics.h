#pragma once
// The honorific list offered by the editor's two honorific boxes, and the bulk change of one
// honorific for the entries of the current group.
#include "listops/groupops.h"
#include "store/record.h"

#include <QString>
#include <QStringList>

namespace platform {
class Prompter;
}

namespace listops {

// The list the boxes start with: 様, 御中, 殿, 宛.
QStringList defaultHonorificList();

// The position of the last entry equal to text (case and width counted), or -1.
int honorificPlace(const QStringList &list, const QString &text);

// The settings line that holds the list: the entries joined by "|" (empty for an empty list).
QString honorificSettingsLine(const QStringList &list);
// The list a settings line gives: its parts split at "|", or the default list when the line is
// empty. Each box then shows the first entry.
QStringList honorificListFromSettingsLine(const QString &line);

// Appends text to the list (both boxes take the new list). False, after a warning, when text is
// empty or already listed. Messages carry `caption` as their title.
bool AddHonorific(QStringList &list, const QString &text, platform::Prompter &prompter, const QString &caption);
// Removes the last entry equal to text. False, after a warning, when text is empty or not listed.
bool RemoveHonorific(QStringList &list, const QString &text, platform::Prompter &prompter, const QString &caption);

struct HonorificChangeRequest
{
    QString dataRoot;
    int group = 0;
    QStringList fileG; // the current group's FileG entries, in list order
    BulkOption option = BulkOption::None;
    int which = 1;     // 1: Honorific1 (after Name1), 2: Honorific2 (after Name2)
    QString honorific; // the text of TextKEISYOUop; need not be in the list
};

struct HonorificChangeOutcome : BulkOutcome
{
    // When ran, the window clears the editor (ClearEditor: fields emptied, picture hidden, the
    // honorific boxes keep their texts). When an entry was opened on the way (openedAny), the
    // editor is left as the last opened entry leaves it: tied to editorPath, with the two boxes
    // showing editorHonorific1 and editorHonorific2. Nothing enters the history.
    bool openedAny = false;
    QString editorPath;
    QString editorHonorific1;
    QString editorHonorific2;
};

// Sets one honorific on the taken entries by rewriting their record files in the current
// layout, every other line as read. An entry whose Name1 is empty is left as it is (the editor
// never writes one). Asks first; a file that cannot be read or written is skipped and named in
// the closing message, the entries written so far are kept.
HonorificChangeOutcome ChangeHonorifics(const HonorificChangeRequest &request, platform::Prompter &prompter,
                                        const QString &caption, const RunHooks &hooks = {});

// The bytes of a record file with one honorific set (which: 1 or 2), in the current layout,
// and the record as read from fileBytes. When the result holds characters code page 932 cannot
// hold, they go to `unmappable` and the bytes must not be written.
QByteArray rewrittenRecordBytes(const QByteArray &fileBytes, int which, const QString &honorific,
                                QString *unmappable = nullptr, store::AddressRecord *read = nullptr);

} // namespace listops
