// The signal parser and the key table, for signal texts and real key presses alike.
#include "links/keysignal.h"

#include <gtest/gtest.h>

using namespace links;

// Each case runs through parseKeySignal. The parser skips leading blanks, reads digits up to the
// first non-digit, and splits at the first underscore. For example, "122x_2y" gives 122 because
// the x stops the read, and 2 because the y stops it. A missing underscore gives no signal.
TEST(KeySignal, ParserTable)
{
    struct Case
    {
        QString text;
        std::optional<KeySignal> expected;
    };
    // This one-character string holds QChar(0), the NUL a sender may append. Text after it is
    // ignored. So "123", NUL, "_1" has no underscore before its end and gives nullopt.
    const QString nul(QChar(0));
    const Case cases[] = {
        {QStringLiteral("123_1"), KeySignal{123, 1}},
        {QStringLiteral("123_1") + nul, KeySignal{123, 1}}, // with the sender's NUL
        {QStringLiteral("  122_ 4"), KeySignal{122, 4}},    // leading blanks skipped
        {QStringLiteral("122x_2y"), KeySignal{122, 2}},     // reading stops at a non-digit
        {QStringLiteral("_"), KeySignal{0, 0}},             // no digits give 0
        {QStringLiteral("70_2_9"), KeySignal{70, 2}},       // the first "_" splits
        {QStringLiteral("-123_1"), KeySignal{0, 1}},        // no sign
        {QStringLiteral("99999999999999999999_1"), KeySignal{2147483647, 1}},
        {QStringLiteral("１２３_1"), KeySignal{0, 1}}, // full-width digits are not digits
        {QStringLiteral("SEND"), std::nullopt},        // the idle caption
        {QString(), std::nullopt},                     // empty
        {nul, std::nullopt},
        {QStringLiteral("123"), std::nullopt},                              // no "_"
        {QStringLiteral("123") + nul + QStringLiteral("_1"), std::nullopt}, // the NUL ends the text
    };
    // SCOPED_TRACE tags each failure with the case text, because every case hits the same
    // EXPECT_EQ line.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(parseKeySignal(c.text), c.expected);
    }
    // keySignalText writes the key number, an underscore and the modifier number, which is the
    // form parseKeySignal reads back.
    EXPECT_EQ(keySignalText({123, 1}), QByteArray("123_1"));
}

// Each row is checked both ways: the pair gives an action, and the Qt key with its modifiers gives
// the same pair. The rows show Shift=1, Control=2 and Alt=4 added together (Shift|Control=3,
// Control|Alt=6). The key numbers are F9=120, F10=121, F11=122, F12=123 and F=70.
TEST(KeySignal, KeyTableForSignalsAndRealKeys)
{
    struct Case
    {
        KeySignal key;
        KeyAction action;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {{123, 1}, KeyAction::ReceiveRecord, Qt::Key_F12, Qt::ShiftModifier},
        {{122, 1}, KeyAction::ShowCalendarFirst, Qt::Key_F11, Qt::ShiftModifier},
        {{122, 2}, KeyAction::ShowCalendarSecond, Qt::Key_F11, Qt::ControlModifier},
        {{122, 4}, KeyAction::OpenRequestedEntry, Qt::Key_F11, Qt::AltModifier},
        {{120, 1}, KeyAction::PostalCodeFromSearch, Qt::Key_F9, Qt::ShiftModifier},
        {{70, 2}, KeyAction::FocusSearch, Qt::Key_F, Qt::ControlModifier},
        // Pairs outside the table do nothing.
        {{123, 0}, KeyAction::None, Qt::Key_F12, Qt::NoModifier},
        {{123, 3}, KeyAction::None, Qt::Key_F12, Qt::ShiftModifier | Qt::ControlModifier},
        {{122, 0}, KeyAction::None, Qt::Key_F11, Qt::NoModifier},
        {{122, 6}, KeyAction::None, Qt::Key_F11, Qt::ControlModifier | Qt::AltModifier},
        {{120, 2}, KeyAction::None, Qt::Key_F9, Qt::ControlModifier},
        {{70, 0}, KeyAction::None, Qt::Key_F, Qt::NoModifier},
        {{70, 3}, KeyAction::None, Qt::Key_F, Qt::ShiftModifier | Qt::ControlModifier},
        {{121, 1}, KeyAction::None, Qt::Key_F10, Qt::ShiftModifier},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(keySignalText(c.key).toStdString());
        EXPECT_EQ(keyAction(c.key), c.action);
        EXPECT_EQ(keySignalOf(c.qtKey, c.modifiers), c.key);
    }
    // keySignalOf refuses Shift+Return, but it is not limited to the keys in the table: Key_0 with
    // no modifier still gives the pair 48_0.
    EXPECT_EQ(keySignalOf(Qt::Key_Return, Qt::ShiftModifier), std::nullopt);
    EXPECT_EQ(keySignalOf(Qt::Key_0, Qt::NoModifier), (KeySignal{48, 0}));
}
