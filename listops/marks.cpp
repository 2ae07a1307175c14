/*
 * Carries out check-mark changes for the current group: toggling the selected entry, marking or
 * inverting every entry, and the conditional check that marks each entry by whether its field text
 * holds the keyword. Every change is a rename in the group folder through store::RenameIfFree or
 * store::SetCheckMark. Afterwards view.fileG is re-read and the sorted view rebuilt (a toggle
 * instead renames its one row in place), so the lists and counts match the folder. Refused renames
 * end in one warning.
 */
#include "listops/marks.h"

#include "listops/keyword.h"
#include "listops/searchreader.h"
#include "platform/prompter.h"
#include "store/cp932.h"
#include "store/datafolder.h"
#include "store/recordnames.h"
#include "store/textfile.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace listops {
namespace {

using platform::Prompter;

// Any stat failure, not only a missing file, counts as absent here.
bool fileExists(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

QString folderOf(const GroupView &view)
{
    return store::GroupFolderPath(view.dataRoot, view.group);
}

// With exactly one failure and a known name the message names that file; otherwise it gives the
// count, e.g. failed 3 yields the count text with 3. The closing hint line is added in both cases.
void warnRefused(Prompter &prompter, const QString &caption, int failed, const QString &oneName)
{
    QString text;
    if (failed == 1 && !oneName.isEmpty())
        text = QStringLiteral("チェックを変更できませんでした") + QStringLiteral("\r\n") + oneName;
    else
        text = QStringLiteral("チェックを変更できなかったデータが") + QString::number(failed) +
               QStringLiteral("件あります");
    text += QStringLiteral("\r\n") +
            QStringLiteral("ファイルが使用中か、フォルダーへの書き込みが許可されていない可能性があります");
    prompter.message(Prompter::Icon::Warning, caption, text);
}

enum class BulkKind { CheckAll, Invert };

// Re-reads first so the loop works on the folder as it is now. CheckAll aims every name at
// kChecked; Invert aims a checked name at kUnchecked and any other name at kChecked, so a name
// with neither mark becomes checked. Only the last refused name is kept, and warnRefused shows it
// only when exactly one failed.
BulkMarkOutcome bulkMarks(GroupView &view, BulkKind kind, Prompter &prompter, const QString &caption)
{
    BulkMarkOutcome outcome;
    view.reread();
    const QString folder = folderOf(view);
    QString failedName;
    for (const QString &name : std::as_const(view.fileG)) {
        if (name.isEmpty())
            continue;
        QChar mark = store::kChecked;
        if (kind == BulkKind::Invert && name[0] == store::kChecked)
            mark = store::kUnchecked;
        const QString target = store::withMark(name, mark);
        if (target == name)
            continue;
        switch (store::RenameIfFree(folder, name, target)) {
        case store::MarkResult::Renamed:
            ++outcome.renamed;
            outcome.renames.push_back({name, target});
            break;
        case store::MarkResult::Failed:
            ++outcome.failed;
            failedName = name;
            break;
        // Any other result leaves the entry as it is and counts as neither renamed nor failed.
        default:
            break;
        }
    }
    view.reread();
    rebuildSortedView(view);
    if (outcome.failed > 0)
        warnRefused(prompter, caption, outcome.failed, failedName);
    return outcome;
}

} // namespace

QString noSelectionToCheckText()
{
    return QStringLiteral("チェックするデータを選択して下さい");
}
QString emptyGroupText()
{
    return QStringLiteral("このグループには登録がありません");
}
QString conditionalCheckTitle()
{
    return QStringLiteral("条件チェック");
}

ToggleOutcome ToggleCheck(GroupView &view, int selected, Prompter &prompter, const QString &caption)
{
    ToggleOutcome outcome;
    const QStringList &shown = view.shown();
    if (selected < 0 || selected >= shown.size()) {
        prompter.message(Prompter::Icon::Warning, caption, noSelectionToCheckText());
        outcome.noSelection = true;
        return outcome;
    }
    const QString name = shown[selected];
    const QString folder = folderOf(view);
    // A vanished or empty name only re-reads the list: no rename, no message, no selection.
    if (name.isEmpty() || !fileExists(folder + QLatin1Char('/') + name)) {
        view.reread();
        outcome.missing = true;
        return outcome;
    }
    // A checked name becomes unchecked; any other first character is replaced by the checked mark.
    const QChar mark = name[0] == store::kChecked ? store::kUnchecked : store::kChecked;
    const QString target = store::withMark(name, mark);
    const store::MarkResult result = store::RenameIfFree(folder, name, target);
    outcome.renamed = result == store::MarkResult::Renamed;
    if (outcome.renamed)
        outcome.newName = target;
    view.reread();
    // The row is renamed in place rather than rebuilt, so the selected position still points at
    // the same entry.
    if (view.sorted) {
        if (outcome.renamed)
            renameSortedRow(*view.sorted, selected, target);
    }
    // The re-read list may be shorter: with 4 entries left, selected 4 gives -1.
    outcome.select = selected < view.shown().size() ? selected : -1;
    if (result == store::MarkResult::Failed)
        warnRefused(prompter, caption, 1, name);
    return outcome;
}

BulkMarkOutcome CheckAll(GroupView &view, Prompter &prompter, const QString &caption)
{
    return bulkMarks(view, BulkKind::CheckAll, prompter, caption);
}

BulkMarkOutcome InvertChecks(GroupView &view, Prompter &prompter, const QString &caption)
{
    return bulkMarks(view, BulkKind::Invert, prompter, caption);
}

// An empty keyword or a single blank would match every non-empty text, so the rule is reversed
// here: only an empty searched text gets checked, e.g. a field line the file does not have.
QChar conditionalMark(const KeywordMatcher &matcher, QStringView searched)
{
    if (matcher.bothHalvesEmpty())
        return searched.isEmpty() ? store::kChecked : store::kUnchecked;
    return matcher.matches(searched) ? store::kChecked : store::kUnchecked;
}

ConditionalOutcome ConditionalCheck(GroupView &view, int position, QString &keyword, Prompter &prompter)
{
    ConditionalOutcome outcome;
    if (view.fileG.isEmpty()) {
        prompter.message(Prompter::Icon::Information, conditionalCheckTitle(), emptyGroupText());
        outcome.emptyGroup = true;
        return outcome;
    }
    keyword = normalizeKeyword(keyword);
    const KeywordMatcher matcher(keyword);
    const QString groupFolder = folderOf(view);
    EntryReader reader(groupFolder);
    // Positions refer to the list as it stands now; the renames below do not re-read it.
    const QStringList shown = view.shown();
    // Only as many shown positions are taken as fileG has entries, so a longer shown list is cut
    // at that count.
    const qsizetype n = qMin(view.fileG.size(), shown.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString &name = shown[i];
        const auto bytes = reader.read(name);
        if (!bytes) {
            ++outcome.unreadable;
            continue;
        }
        const QString searched = checkSearchTextOfBytes(position, name, *bytes);
        const QChar mark = conditionalMark(matcher, searched);
        // Only a Renamed result is counted and recorded; any other result adds nothing.
        if (store::SetCheckMark(groupFolder, name, mark) == store::MarkResult::Renamed) {
            ++outcome.renamed;
            outcome.renames.push_back({name, store::withMark(name, mark)});
        }
    }
    view.reread();
    rebuildSortedView(view);
    return outcome;
}

} // namespace listops
