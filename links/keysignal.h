#pragma once
// Key signals: the text "key code_shift state" that family programs send to name a key press,
// and the table of the keys the address book's main window acts on, for signals and real keys
// alike.
#include <QByteArray>
#include <QString>
#include <Qt>

#include <optional>

namespace links {

// The caption of the hidden mailbox label between two signals.
inline const QString kMailboxIdle = QStringLiteral("SEND");

// Windows virtual-key codes and shift states as the signals carry them.
inline constexpr int kKeyF = 70;
inline constexpr int kKeyF9 = 120;
inline constexpr int kKeyF11 = 122;
inline constexpr int kKeyF12 = 123;
inline constexpr int kShift = 1;
inline constexpr int kCtrl = 2;
inline constexpr int kAlt = 4;

struct KeySignal
{
    int keyCode = 0;
    int shift = 0;
    bool operator==(const KeySignal &) const = default;
};

// The leading decimal number of a text: blanks skipped, digits up to the first other
// character, 0 without digits. Numbers too large for an int saturate.
int leadingNumber(QStringView text);

// The signal parser: the key code is the number the text before the first "_" begins with, the
// shift state the number the text after it begins with. A NUL ends the text. nullopt for the
// idle caption "SEND", for an empty text and for a text without "_": those do nothing.
std::optional<KeySignal> parseKeySignal(const QString &text);

// "123_1" for Shift+F12.
QByteArray keySignalText(KeySignal key);

enum class KeyAction {
    None,
    ReceiveRecord,        // Shift+F12: an entry handed back in tiv5r.sys
    ShowCalendarFirst,    // Shift+F11: the calendar panel for the first calendar program
    ShowCalendarSecond,   // Ctrl+F11: the calendar panel for the program named in pSelectCW.sys
    OpenRequestedEntry,   // Alt+F11: the entry named in pSelectCWreq.sys
    PostalCodeFromSearch, // Shift+F9: postal code and address from snpC.sys
    FocusSearch,          // Ctrl+F: the focus into the search box
};

// The key table; a pair not in it does nothing.
KeyAction keyAction(KeySignal key);

// The signal pair of a real key press (Qt key and modifiers); nullopt for keys that have no
// Windows code here.
std::optional<KeySignal> keySignalOf(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace links
