/*
 * Writes the exchange files for a print menu item and then dispatches the item. HandOff turns the
 * marked-or-shown answer into a mode and writes the sorted list (mode "2" only) and the tiv5 file.
 * It then calls the address book's own printing for items 17 to 19, or else starts the sibling
 * program from the print menu table. The install offer and hiding the menu come last, once any
 * branch has run.
 */
#include "links/handoff.h"

#include "links/siblings.h"
#include "platform/desktop.h"
#include "platform/prompter.h"
#include "store/exchangefiles.h"

#include <QDir>

namespace links {

// Yes with a sorted list of three entries gives "2". Yes with an empty list or nullopt gives "1".
// No gives "0" whatever the list holds.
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
    // Items 20 and above ask nothing and run with mode "0", because yes stays false.
    if (item < 20) {
        const Prompter::Answer a = env.prompter.message(Prompter::Icon::Question, env.caption,
                                                        printMarkedQuestionText(), Prompter::Buttons::YesNoCancel);
        if (a == Prompter::Answer::Cancel)
            return false;
        yes = a == Prompter::Answer::Yes;
    }
    // Mode "2" comes only from a non-empty list held here, so *sorted below always has a value.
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
    const SiblingProgram *missing = nullptr;
    // Items 18 and 19 never reach the table: without their callback, nothing is printed. Item 17
    // goes to the table only when printPostcards is empty.
    if (item == 18) {
        if (env.printLabels)
            env.printLabels(mode);
    } else if (item == 19) {
        if (env.printData)
            env.printData(mode);
    } else if (item == 17 && env.printPostcards) {
        env.printPostcards(mode);
    } else if (entry && entry->program) {
        const SiblingProgram &program = *entry->program;
        if (item == 28 && env.focusPostalCode)
            env.focusPostalCode();
        if (!siblingPresent(env.programFolder, program)) {
            missing = &program;
        } else if (item == 28) {
            // One argument: the caption, with ">>>" and the postal code for the left button.
            QString text = env.caption;
            // With caption "X" and postal code "1000001", a left click passes "X>>>1000001"; any
            // other button passes just "X".
            if (button == Qt::LeftButton)
                text += QStringLiteral(">>>") + (env.postalCode ? env.postalCode() : QString());
            env.desktop.startProgram(siblingPath(env.programFolder, program), {text});
        } else {
            env.desktop.startProgram(siblingPath(env.programFolder, program), {entry->argument});
            // The signal follows the start at once, without waiting for the window to appear.
            if (item == 16 && env.signalWindow)
                env.signalWindow(familyWindowTitle(program.displayName), QStringLiteral("123_1"));
        }
    }
    if (missing)
        offerInstall(env.prompter, env.desktop, familyInstallOffer(env.caption, *missing));
    if (env.hideMenu)
        env.hideMenu();
    return true;
}

} // namespace links
