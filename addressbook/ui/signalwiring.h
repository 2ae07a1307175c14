#pragma once
// The main window's links with the family's programs and the desktop: the window-signal
// listener with the mailbox label LabelSEND, the key table for signals and real keys alike
// (Shift+F12, Shift+F11, Ctrl+F11, Alt+F11, Shift+F9, Ctrl+F), the calendar panel's send
// button, the web page, home page and tool buttons, and the shortcut boxes.
#include "links/calendar.h"
#include "links/keysignal.h"
#include "links/shortcuts.h"

#include <QObject>
#include <QString>

#include <functional>

class QLabel;

namespace platform {
class SignalReceiver;
}
namespace addressbook {
class AddressBook;
}

namespace addressbook::ui {

class MainWindow;

class SignalWiring : public QObject
{
    Q_OBJECT
public:
    // Becomes the window's child; listens for signals to the window's caption at once (when no
    // other window of that caption listens).
    explicit SignalWiring(MainWindow &window);
    ~SignalWiring() override;

    // A signal as it arrives: the mailbox label takes the text, the parser runs the key, and the
    // label shows "SEND" again.
    void receiveSignal(const QString &text);
    // The key handler, for signals and real key presses.
    void runKey(links::KeySignal key);
    bool listening() const;

    // The window title the second calendar program gave (the tag of CommandOp(27)).
    const QString &secondCalendarTitle() const { return secondCalendarTitle_; }

    // Where the family's programs are looked for (the program's own folder by default).
    void setProgramFolder(const QString &folder) { programFolder_ = folder; }
    // The longest wait for the calendar's window (10 s by default).
    void setCalendarWaitLimit(int ms) { calendarWaitMs_ = ms; }
    // Where the shortcut boxes put desktop entries when the shortcut tool is missing.
    void setShortcutFolders(std::function<links::ShortcutFolders()> folders) { shortcutFolders_ = std::move(folders); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void receiveRecord();
    void readHandedRecord();
    void showCalendar(bool second);
    void openRequestedEntry();
    void postalCodeFromSearch();
    void bringToNormal();
    void commandReleased(int index, Qt::MouseButton button);
    void sendToCalendar(bool rightButton);
    QString exchangeFile(const QString &name) const;

    MainWindow &window_;
    AddressBook &book_;
    QLabel *mailbox_ = nullptr;
    platform::SignalReceiver *receiver_ = nullptr;
    QString secondCalendarTitle_;
    QString programFolder_;
    int calendarWaitMs_ = links::kCalendarWaitMs;
    std::function<links::ShortcutFolders()> shortcutFolders_;
};

} // namespace addressbook::ui
