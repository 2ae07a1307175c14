/*
 * Sends the newest history line to a calendar program of the family and signals its window.
 * SendToCalendar writes the selection file first. For the first calendar it starts the program and
 * polls for its window through lookForWindow; for the second it only checks that the named window
 * still exists. Both paths ask the user before the signal goes. The polling runs through the
 * context's pause and waiting callbacks, with defaultPause as the fallback.
 */
#include "links/calendar.h"

#include "links/keysignal.h"
#include "links/siblings.h"
#include "platform/desktop.h"
#include "platform/prompter.h"
#include "store/exchangefiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace links {

namespace {

using Icon = platform::Prompter::Icon;
using Buttons = platform::Prompter::Buttons;
using Answer = platform::Prompter::Answer;

// Runs pending paints and timers for up to 50 ms, with user input excluded, then sleeps 100 ms, so
// each round between two looks takes roughly 150 ms at most.
void defaultPause()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers, 50);
    QThread::msleep(100);
}

// Looks, within the limit, until a window with the title runs.
bool lookForWindow(const CalendarContext &c, const QString &title)
{
    // The limit counts from the first look, and a window already there returns at once. A
    // waitLimitMs of 0 gives exactly one look.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (c.desktop.windowExists(title))
            return true;
        if (clock.elapsed() >= c.waitLimitMs)
            return false;
        if (c.pause)
            c.pause();
        else
            defaultPause();
    }
}

// The window stays busy (the hourglass) while it waits.
bool waitForWindow(const CalendarContext &c, const QString &title)
{
    // waiting(false) follows on both outcomes, so the hourglass does not stay on after a timeout.
    if (c.waiting)
        c.waiting(true);
    const bool found = lookForWindow(c, title);
    if (c.waiting)
        c.waiting(false);
    return found;
}

// The result of startProgram is not checked: a failed start shows only as the window never
// appearing within the limit.
bool startAndWait(const CalendarContext &c, const QString &title)
{
    const SiblingProgram &p = firstCalendar();
    c.desktop.startProgram(siblingPath(c.programFolder, p), p.arguments);
    return waitForWindow(c, title);
}

} // namespace

QString calendarChooseFirstText()
{
    return QStringLiteral("画面左のリストから、Dorvalisに登録する氏名を選択してから、このボタンをクリックして下さい");
}

QString calendarAskText()
{
    return QStringLiteral("Dorvalisにアドレスデータを送ります");
}
QString calendarAskTitle()
{
    return QStringLiteral("アドレスデータを送る");
}

QString calendarNeverAppearedText()
{
    return QStringLiteral("Dorvalisの画面が開きませんでした。") + QStringLiteral("\r\n") +
           QStringLiteral("Dorvalisが起動してから、もう一度お試し下さい。");
}

CalendarOutcome SendToCalendar(const CalendarContext &c, const QString &newest, const QString &secondTitle,
                               bool rightButton, const std::function<void()> &hidePanel,
                               const std::function<void()> &activateMain)
{
    if (newest.isEmpty()) {
        c.prompter.message(Icon::None, c.caption, calendarChooseFirstText());
        return CalendarOutcome::NoHistory;
    }
    // From here on a failure stops nothing and is not reported.
    store::WriteCalendarSelection(c.exchangeFolder + QLatin1Char('/') + store::kCalendarSelectionFile, newest);
    // The panel is hidden for the left button only, and before any question or wait, so it is gone
    // even when the send stops early.
    if (!rightButton && hidePanel)
        hidePanel();

    // An empty secondTitle selects the first calendar, which is started and waited for. A
    // non-empty one selects the second, which must already show a window with that title.
    QString title = secondTitle;
    if (title.isEmpty()) {
        title = familyWindowTitle(firstCalendar().displayName);
        if (!siblingPresent(c.programFolder, firstCalendar())) {
            offerInstall(c.prompter, c.desktop, calendarInstallOffer());
            return CalendarOutcome::InstallOffered;
        }
        // Started also when it runs: the program itself brings its running copy forward.
        if (!startAndWait(c, title)) {
            c.prompter.message(Icon::Warning, calendarAskTitle(), calendarNeverAppearedText());
            return CalendarOutcome::NeverAppeared;
        }
        if (c.prompter.message(Icon::None, calendarAskTitle(), calendarAskText(), Buttons::OkCancel) != Answer::Ok)
            return CalendarOutcome::Cancelled;
        // The window is looked for again after the question, since it may have closed while the
        // question was open. If it is gone, it is started and waited for once more.
        if (!c.desktop.windowExists(title) && !startAndWait(c, title)) {
            c.prompter.message(Icon::Warning, calendarAskTitle(), calendarNeverAppearedText());
            return CalendarOutcome::NeverAppeared;
        }
    } else {
        if (!siblingPresent(c.programFolder, secondCalendar())) {
            offerInstall(c.prompter, c.desktop, calendarInstallOffer());
            return CalendarOutcome::InstallOffered;
        }
        if (c.prompter.message(Icon::None, calendarAskTitle(), calendarAskText(), Buttons::OkCancel) != Answer::Ok)
            return CalendarOutcome::Cancelled;
        // The second calendar is never started here, so a closed window ends the send with
        // NoWindow and no message.
        if (!c.desktop.windowExists(title))
            return CalendarOutcome::NoWindow;
    }
    // The answer to the request is the window's word that it came forward.
    c.desktop.bringWindowToFront(title);
    // keySignalText({kKeyF12, kShift}) gives "123_1".
    c.desktop.signalWindow(title, keySignalText({kKeyF12, kShift}));
    if (rightButton && activateMain)
        activateMain();
    return CalendarOutcome::Sent;
}

} // namespace links
