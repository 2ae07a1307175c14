#pragma once
// Sending the newest history entry to a calendar program of the family: pSelect.sys, then the
// signal Shift+F12 to the calendar's window. The first calendar (rumo) is started and waited
// for; the second (rumox) is reached by the window title it gave in pSelectCW.sys.
#include <QString>

#include <functional>

namespace platform {
class Desktop;
class Prompter;
} // namespace platform

namespace links {

inline constexpr int kCalendarWaitMs = 10000;

struct CalendarContext
{
    platform::Prompter &prompter;
    platform::Desktop &desktop;
    QString caption;
    QString programFolder;
    QString exchangeFolder;
    // The longest wait for the calendar's window to appear.
    int waitLimitMs = kCalendarWaitMs;
    // Lets the window repaint between two looks for the calendar's window; by default it sleeps
    // a tenth of a second while paints and timers run (no user input, no other signal).
    std::function<void()> pause;
    // Called with true as a wait begins and false as it ends (the hourglass).
    std::function<void(bool waiting)> waiting;
};

enum class CalendarOutcome {
    NoHistory,      // the message to choose an entry first; nothing written
    InstallOffered, // the calendar program is missing
    Cancelled,      // the user cancelled the question
    NoWindow,       // the second calendar's window is gone: ended silently
    NeverAppeared,  // the first calendar's window did not appear in time: told so
    Sent,           // the calendar was signalled
};

// The send button CommandOp(27). hidePanel hides PictureSelect (left button only);
// activateMain brings the main window back after a right-button send.
CalendarOutcome SendToCalendar(const CalendarContext &context, const QString &newestHistoryLine,
                               const QString &secondCalendarTitle, bool rightButton,
                               const std::function<void()> &hidePanel, const std::function<void()> &activateMain);

// The messages of the send.
QString calendarChooseFirstText();
QString calendarAskText();
QString calendarAskTitle();
QString calendarNeverAppearedText();

} // namespace links
