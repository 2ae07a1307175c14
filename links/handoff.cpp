#include "links/handoff.h"

#include "links/siblings.h"
#include "platform/desktop.h"
#include "platform/prompter.h"
#include "store/exchangefiles.h"

#include <QDir>
#include <QFileInfo>

namespace links {

QString handOffMode(bool yes, const std::optional<QStringList> &shownSortedList)
{
    if (!yes)
        return QStringLiteral("0");
    return shownSortedList && !shownSortedList->isEmpty() ? QStringLiteral("2") : QStringLiteral("1");
}

bool HandOff(int item, Qt::MouseButton button, HandOffEnvironment &env)
{
    using platform::Prompter;
    bool yes = false;
    if (item < 20) {
        const Prompter::Answer a = env.prompter.message(Prompter::Icon::Question, env.caption, printMarkedQuestionText(),
                                                        Prompter::Buttons::YesNoCancel);
        if (a == Prompter::Answer::Cancel)
            return false;
        yes = a == Prompter::Answer::Yes;
    }
    const std::optional<QStringList> sorted = env.shownSortedList ? env.shownSortedList() : std::nullopt;
    const QString mode = handOffMode(yes, sorted);
    // Each step that fails is passed over; the next one runs.
    if (mode == QLatin1String("2"))
        store::WriteTivNList(env.exchangeFolder, *sorted);
    const store::AddressRecord record = env.editorRecord();
    store::WriteTiv5(env.exchangeFolder, mode, env.currentGroup(), record);
    if (!env.programFolder.isEmpty())
        QDir::setCurrent(env.programFolder);

    const PrintMenuItem *entry = printMenuItem(item);
    QString missing;
    if (item == 18) {
        if (env.printLabels)
            env.printLabels(mode);
    } else if (item == 19) {
        if (env.printData)
            env.printData(mode);
    } else if (item == 17 && env.printPostcards) {
        env.printPostcards(mode);
    } else if (entry && !entry->program.isEmpty()) {
        const QString program = QDir(env.programFolder).filePath(entry->program);
        if (item == 28 && env.focusPostalCode)
            env.focusPostalCode();
        if (!QFileInfo::exists(program)) {
            missing = entry->toolTip;
        } else if (item == 28) {
            QString text = env.caption;
            if (button == Qt::LeftButton)
                text += QStringLiteral(">>>") + (env.postalCode ? env.postalCode() : QString());
            env.desktop.startProgram(program, {text});
        } else {
            env.desktop.startProgram(program, {entry->argument});
            if (item == 16 && env.signalWindow)
                env.signalWindow(QStringLiteral("Brisova[Wendaloomアプリ]"), QStringLiteral("123_1"));
        }
    }
    if (!missing.isEmpty() &&
        env.prompter.message(Prompter::Icon::None, env.caption, installOfferText(missing), Prompter::Buttons::YesNo) ==
            Prompter::Answer::Yes)
        env.desktop.openWithDefaultHandler(kHomePage);
    if (env.hideMenu)
        env.hideMenu();
    return true;
}

} // namespace links
