#include "listops/search.h"

#include "listops/keyword.h"
#include "listops/marks.h"
#include "listops/searchreader.h"
#include "platform/desktop.h"
#include "platform/prompter.h"
#include "store/cp932.h"
#include "store/datafolder.h"
#include "store/recordnames.h"
#include "store/textfile.h"

#include <QFile>
#include <QSet>

#include <optional>

namespace listops {
namespace {

using platform::Prompter;

class Examiner
{
public:
    Examiner(const QString &dataRoot, const QString &keyword) : dataRoot_(dataRoot), matcher_(keyword) {}

    void setGroup(int group) { reader_.emplace(store::GroupFolderPath(dataRoot_, group)); }

    bool matches(const QString &name) { return matchesText(name, reader_->read(name)); }

    // The names of the whole current group that match, looked at in directory order.
    QSet<QString> allMatches()
    {
        QSet<QString> hits;
        for (const QByteArray &native : reader_->nativeNames()) {
            const QString name = QFile::decodeName(native);
            if (matchesText(name, reader_->readNative(native.constData())))
                hits.insert(name);
        }
        return hits;
    }

private:
    bool matchesText(const QString &name, const std::optional<QByteArrayView> &bytes) const
    {
        // A file that cannot be read is looked at by its name alone, never with the text of
        // the entry examined before.
        const QString content = bytes ? store::decodeCp932(*bytes) : QString();
        return matcher_.matches(entrySearchText(name, content));
    }

    QString dataRoot_;
    KeywordMatcher matcher_;
    std::optional<EntryReader> reader_;
};

GroupView readGroup(const QString &dataRoot, int group, const std::optional<SortedView> &sortedLike)
{
    GroupView v;
    v.dataRoot = dataRoot;
    v.group = group;
    v.reread();
    if (sortedLike) {
        v.sorted = buildSortedRows(dataRoot, group, v.fileG, sortedLike->choice);
        v.sorted->itemText = sortedLike->itemText;
    }
    return v;
}

} // namespace

QString searchTitle()
{
    return QStringLiteral("検索");
}
QString searchFinishedText()
{
    return QStringLiteral("検索終了");
}

SearchOutcome KeywordSearch(const GroupView &current, int selected, int groupCount, const QString &typed,
                            bool allGroups, Prompter &prompter, platform::Desktop &desktop, const SearchArrival &arrive)
{
    SearchOutcome out;
    out.keywordText = typed;
    if (typed.isEmpty())
        return out;
    const QString keyword = normalizeKeyword(typed);
    out.keywordText = keyword;
    out.group = current.group;
    groupCount = qMax(groupCount, 1);

    // The group the run ends in is shown (and a match selected) before the message or the beep.
    auto finish = [&](SearchOutcome::Status status, const QString &text) {
        out.status = status;
        if (arrive)
            arrive(out);
        prompter.message(Prompter::Icon::Information, searchTitle(), text);
        return out;
    };
    auto found = [&](int group, int index, const QString &entry) {
        out.status = SearchOutcome::Status::Found;
        out.group = group;
        out.index = index;
        out.entry = entry;
        if (arrive)
            arrive(out);
        desktop.beep();
        return out;
    };

    Examiner examiner(current.dataRoot, keyword);
    const int startGroup = current.group;
    const int startPos = selected >= 0 ? selected : 0;
    const QStringList &startList = current.shown();
    examiner.setGroup(startGroup);

    // The rest of the starting group after the starting position.
    for (qsizetype pos = startPos + 1; pos < startList.size(); ++pos)
        if (examiner.matches(startList[pos]))
            return found(startGroup, int(pos), startList[pos]);

    if (!allGroups) {
        if (startList.isEmpty())
            return finish(SearchOutcome::Status::EmptyGroup, emptyGroupText());
        // Wrap to the first entry; arriving at the starting position again ends the run.
        for (qsizetype pos = 0; pos < qMin<qsizetype>(startPos, startList.size()); ++pos)
            if (examiner.matches(startList[pos]))
                return found(startGroup, int(pos), startList[pos]);
        return finish(SearchOutcome::Status::Finished, searchFinishedText());
    }

    // The following groups, each from its first entry. Which entries of a group match does not
    // depend on the order they are shown in, so a group is read in directory order and put into
    // its shown order only when something in it matched; the first of those is the one found.
    out.movedGroups = true;
    for (int step = 1; step < groupCount; ++step) {
        const int group = (startGroup + step) % groupCount;
        examiner.setGroup(group);
        const QSet<QString> hits = examiner.allMatches();
        if (hits.isEmpty())
            continue; // an empty group, or nothing in it matches
        GroupView view;
        view.dataRoot = current.dataRoot;
        view.group = group;
        view.reread();
        if (current.sorted) {
            view.sorted = buildSortedRows(view.dataRoot, group, view.fileG, current.sorted->choice);
            view.sorted->itemText = current.sorted->itemText;
        }
        const QStringList &shown = view.shown();
        for (qsizetype pos = 0; pos < shown.size(); ++pos) {
            if (hits.contains(shown[pos])) {
                out.view = view;
                return found(group, int(pos), shown[pos]);
            }
        }
    }

    // Back at the starting group, which is shown again (and read again).
    out.view = readGroup(current.dataRoot, startGroup, current.sorted);
    out.group = startGroup;
    const QStringList &again = out.view.shown();
    examiner.setGroup(startGroup);
    for (qsizetype pos = 0; pos < qMin<qsizetype>(startPos, again.size()); ++pos)
        if (examiner.matches(again[pos]))
            return found(startGroup, int(pos), again[pos]);
    return finish(SearchOutcome::Status::Finished, searchFinishedText());
}

} // namespace listops
