#pragma once
// Operations on a whole group: renaming it, copying its entries into another group, deleting
// them, and re-reading it. They work on the record files and pictures directly; the window
// passes in what it shows (the group list, the current group, the FileG entries) and acts on
// the outcome (re-select the group, refresh the list).
//
// A run never stops at a file that fails: it goes on with the next entry, keeps what was done,
// and ends with one message that names every entry it could not handle.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace platform {
class Prompter;
}

namespace listops {

// Which entries of FileG a bulk run takes. None: neither option button is chosen yet.
enum class BulkOption { None, MarkedOnly, All };

// The entries an option takes, in list order: All takes every entry, MarkedOnly every entry
// whose file name does not begin with "□".
QStringList takenEntries(const QStringList &fileG, BulkOption option);

// One entry that a run could not handle, with the reason in Japanese.
struct BulkFailure
{
    QString entry;
    QString reason;
};

struct BulkOutcome
{
    bool ran = false;                  // false: stopped by a message or by No; nothing touched
    int done = 0;                      // entries handled in full
    std::vector<BulkFailure> failures; // in list order
    // The record files the run wrote over or deleted, by name, in the folder of group
    // `changedGroup` (the target of a copy, the current group of a delete): whatever held one of
    // these names (the editor's tie) no longer holds the entry it had.
    int changedGroup = -1;
    QStringList replacedOrRemoved;
};

// What the window does around a run. setBusy(true) before the files are touched and
// setBusy(false) after (the hourglass); beforeReport once the files are done, before the
// closing message (hide the panel, re-read the list, clear the editor), with the outcome so far
// (for ChangeHonorifics a HonorificChangeOutcome).
struct RunHooks
{
    std::function<void(bool busy)> setBusy;
    std::function<void(const BulkOutcome &outcome)> beforeReport;
};

// What the window shows of the current group, taken when a run button is pressed.
struct GroupSnapshot
{
    QString dataRoot;
    int group = 0;     // ComboG's selected position
    QStringList fileG; // FileG's entries, in list order (also while the sorted view shows)
};

// ---- Rename -------------------------------------------------------------------------------

struct RenameOutcome
{
    QString newName;        // the safe form of the typed text; TextGName shows it
    QStringList groupNames; // ComboG's entries with the current group's one replaced
};

// The typed name made safe (forbidden characters make it full-width, "\" becomes "￥"; line
// breaks are dropped so the names file keeps one name per line) and put in the current
// group's place. An empty name is allowed. The window then shows newName in TextGName,
// replaces ComboG's entry, selects the group again (the group switch) and hides the panel.
RenameOutcome RenameGroup(const QStringList &groupNames, int currentGroup, const QString &typedName);

// ---- Bulk copy ----------------------------------------------------------------------------

struct BulkCopyRequest
{
    QString dataRoot;
    int sourceGroup = 0; // the current group
    int targetGroup = 0; // the position chosen in ComboGCopy
    QStringList fileG;   // the current group's FileG entries, in list order
    BulkOption option = BulkOption::None;
};

// Copies the taken entries and their pictures into the target group. An entry of the same
// name part in the target is replaced whatever its mark, but only once the copy is complete:
// the copy goes to a hidden temporary file in the target folder that is then renamed over the
// name, so a failed copy leaves the target's entry as it was. Asks first, and shows the exact
// messages with `caption` as their title. The current group's list and the editor are not
// touched; the window hides the copy panel in beforeReport.
BulkOutcome BulkCopy(const BulkCopyRequest &request, platform::Prompter &prompter, const QString &caption,
                     const RunHooks &hooks = {});

// ---- Bulk delete --------------------------------------------------------------------------

struct BulkDeleteRequest
{
    QString dataRoot;
    int group = 0;
    QStringList fileG;
    BulkOption option = BulkOption::None;
};

// Deletes the taken entries' record files and pictures. A file that is already gone is
// skipped. When ran, the window (in beforeReport) hides the delete panel, re-reads the list and
// the counts, focuses FileG and rebuilds the sorted view when it is on. The editor and the
// history are left as they are.
BulkOutcome BulkDelete(const BulkDeleteRequest &request, platform::Prompter &prompter, const QString &caption,
                       const RunHooks &hooks = {});

// ---- Refresh ------------------------------------------------------------------------------

// The group's entries as FileG lists them, read again from the folder.
QStringList RefreshList(const QString &dataRoot, int group);

// ---- Shared by the bulk runs --------------------------------------------------------------

// The closing message of a run with failures: `lead` (what happened), then one line per failure
// ("entry：reason"), at most 20, then how many more there were.
QString failureReportText(const QString &lead, const std::vector<BulkFailure> &failures);

// The reason for an errno value, short and in Japanese.
QString fileErrorReason(int errnoValue);

// The two ends of a run around its files. startRun marks the outcome as ran and calls
// setBusy(true); finishRun calls setBusy(false) and beforeReport, then shows the closing
// message with `caption` as its title: doneText when nothing failed, otherwise a warning of
// failureReportText(failureLead, ...).
void startRun(BulkOutcome &outcome, const RunHooks &hooks);
void finishRun(const BulkOutcome &outcome, const RunHooks &hooks, platform::Prompter &prompter, const QString &caption,
               const QString &doneText, const QString &failureLead);

// File calls that report errno (0 when all went well).
namespace files {
// Reads the whole file (store::readWholeFile).
int readAll(const QString &path, QByteArray &out);
} // namespace files

} // namespace listops
