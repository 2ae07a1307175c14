/*
 * Builds, parses and opens the history lines. History keeps the lines, and OpenHistoryEntry turns
 * a chosen line back into a group and a file. It uses parseHistoryLine for the position and name
 * part and the caller's showGroup to switch groups. It then looks in the folder for the file under
 * either mark, and the shown list gives the position to select.
 */
#include "listops/history.h"

#include "platform/prompter.h"
#include "store/datafolder.h"
#include "store/recordnames.h"

#include <QFile>

#include <sys/stat.h>

namespace listops {
namespace {

// True only for a regular file, so a directory of the entry's name does not count as the entry.
bool fileExists(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

QString historyTitle()
{
    return QStringLiteral("履歴");
}

QString historyNotFoundText()
{
    return QStringLiteral("ファイルが見つかりませんでした") + QStringLiteral("\r\n") +
           QStringLiteral("変更、削除、移動されている可能性があります");
}

QString HistoryEntry(const QString &fileName, int group, const QString &groupName)
{
    return store::namePart(fileName) + kHistorySeparator + QString::number(group) + QLatin1Char(':') + groupName +
           QLatin1Char(']');
}

std::optional<HistoryTarget> parseHistoryLine(const QString &line, int groupCount)
{
    const qsizetype at = line.indexOf(kHistorySeparator);
    if (at < 0)
        return std::nullopt;
    const QStringView rest = QStringView(line).mid(at + kHistorySeparator.size());
    qsizetype i = 0;
    while (i < rest.size() && rest[i] == QLatin1Char(' '))
        ++i;
    qint64 value = 0;
    qsizetype digits = 0;
    // Each digit is checked against groupCount as it is read, so a long run of digits stops early
    // instead of overflowing. With groupCount 20, "   [12:Work]" gives 12; with groupCount 5 the
    // second digit makes 12 and the line is refused.
    for (; i < rest.size() && rest[i] >= QLatin1Char('0') && rest[i] <= QLatin1Char('9'); ++i, ++digits) {
        value = value * 10 + (rest[i].unicode() - u'0');
        if (value >= groupCount)
            return std::nullopt;
    }
    // digits == 0 also refuses a separator with no number after it; nothing after the digits, such
    // as the ":", is checked.
    if (digits == 0 || value < 0 || value >= groupCount)
        return std::nullopt;
    return HistoryTarget{int(value), line.left(at)};
}

QString History::AddHistory(const QString &fileName, int group, const QString &groupName, bool removeOnly)
{
    const QString line = HistoryEntry(fileName, group, groupName);
    // Removing before prepending keeps each line at most once and moves a repeated one to the top;
    // with removeOnly the line only goes.
    lines_.removeAll(line);
    if (!removeOnly)
        lines_.prepend(line);
    return line;
}

void History::insertReceived(const QString &line)
{
    lines_.prepend(line);
}

HistoryOpen OpenHistoryEntry(const QString &line, const QString &dataRoot, int groupCount, platform::Prompter &prompter,
                             const ShowGroup &showGroup)
{
    HistoryOpen out;
    if (line.isEmpty())
        return out;
    const auto target = parseHistoryLine(line, groupCount);
    if (!target) {
        prompter.message(platform::Prompter::Icon::Information, historyTitle(), historyNotFoundText());
        out.status = HistoryOpen::Status::Refused;
        return out;
    }
    out.group = target->group;
    // The group is shown before the file is looked for, so on NotFound the line's group is already
    // on screen.
    const GroupView &view = showGroup(target->group);
    const QString folder = store::GroupFolderPath(dataRoot, target->group) + QLatin1Char('/');
    const QString checked = QString(store::kChecked) + store::kNameGap + target->namePart;
    const QString unchecked = QString(store::kUnchecked) + store::kNameGap + target->namePart;
    // The checked name is tried first, so when both files exist the checked one is opened.
    if (fileExists(folder + checked))
        out.fileName = checked;
    else if (fileExists(folder + unchecked))
        out.fileName = unchecked;
    else {
        prompter.message(platform::Prompter::Icon::Information, historyTitle(), historyNotFoundText());
        out.status = HistoryOpen::Status::NotFound;
        return out;
    }
    const QStringList &shown = view.shown();
    // Only positions inside both lists are searched.
    const qsizetype limit = qMin(view.fileG.size(), shown.size());
    for (qsizetype i = 0; i < limit; ++i) {
        if (shown[i] == out.fileName) {
            out.index = int(i);
            out.status = HistoryOpen::Status::Found;
            return out;
        }
    }
    out.status = HistoryOpen::Status::NotListed;
    return out;
}

} // namespace listops
