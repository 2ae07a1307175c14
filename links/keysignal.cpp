/*
 * Converts between the "key_shift" text of key signals, the number pair it names and the action
 * the main window takes for it. keySignalOf maps real key presses onto the same Windows codes, so
 * keyAction serves signals and keys alike.
 */
#include "links/keysignal.h"

#include <limits>

namespace links {

int leadingNumber(QStringView text)
{
    qsizetype i = 0;
    // Only plain spaces are skipped, and a sign stops the digits, so "-5" gives 0.
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    qint64 value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        // value is a qint64 checked after each digit, so it cannot overflow before saturating:
        // "99999999999" returns 2147483647.
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
    }
    return int(value);
}

std::optional<KeySignal> parseKeySignal(const QString &received)
{
    // The sender's count includes the NUL that ends the text.
    const qsizetype nul = received.indexOf(QChar(0));
    // Anything after the NUL is ignored, so "123_1", a NUL and "junk" parse as 123 and 1.
    const QStringView text = nul < 0 ? QStringView(received) : QStringView(received).left(nul);
    if (text.isEmpty() || text == kMailboxIdle)
        return std::nullopt;
    // Only the first underscore splits: "123_1_9" gives 123 and 1, and "abc_x" gives 0 and 0.
    const qsizetype at = text.indexOf(QLatin1Char('_'));
    if (at < 0)
        return std::nullopt;
    return KeySignal{leadingNumber(text.left(at)), leadingNumber(text.mid(at + 1))};
}

QByteArray keySignalText(KeySignal key)
{
    return QByteArray::number(key.keyCode) + '_' + QByteArray::number(key.shift);
}

KeyAction keyAction(KeySignal key)
{
    switch (key.keyCode) {
    // Shift has to match exactly, so Shift+Ctrl+F12 (shift 3) does nothing.
    case kKeyF12:
        return key.shift == kShift ? KeyAction::ReceiveRecord : KeyAction::None;
    case kKeyF11:
        switch (key.shift) {
        case kShift:
            return KeyAction::ShowCalendarFirst;
        case kCtrl:
            return KeyAction::ShowCalendarSecond;
        case kAlt:
            return KeyAction::OpenRequestedEntry;
        default:
            return KeyAction::None;
        }
    case kKeyF9:
        return key.shift == kShift ? KeyAction::PostalCodeFromSearch : KeyAction::None;
    case kKeyF:
        return key.shift == kCtrl ? KeyAction::FocusSearch : KeyAction::None;
    default:
        return KeyAction::None;
    }
}

std::optional<KeySignal> keySignalOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    // Qt::Key_F12 gives 112 + 11 = 123, which is kKeyF12, and Qt::Key_F gives 65 + 5 = 70.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        code = 112 + (qtKey - Qt::Key_F1);
    else if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        code = 65 + (qtKey - Qt::Key_A);
    else if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        code = 48 + (qtKey - Qt::Key_0);
    else
        return std::nullopt;
    int shift = 0;
    // The modifiers add up as bits: Ctrl+Alt gives 6, which no case of keyAction matches.
    if (modifiers & Qt::ShiftModifier)
        shift += kShift;
    if (modifiers & Qt::ControlModifier)
        shift += kCtrl;
    if (modifiers & Qt::AltModifier)
        shift += kAlt;
    return KeySignal{code, shift};
}

} // namespace links
