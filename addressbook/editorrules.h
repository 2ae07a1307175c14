#pragma once
// The small rules of the editor and the window that need no widgets: the wheel, scrolling the
// editor body to a focused field, and the path of the Enter key through the fields.
#include "store/record.h"

#include <QString>

namespace addressbook {

// The editor body scrolls in millimetres; one wheel notch moves it by this much.
inline constexpr int kWheelStepMm = 30;

// The scroll value after one wheel notch: up for a positive delta, down for a negative one,
// kept between 0 and maximum. A zero delta changes nothing.
int wheelScrollValue(int value, int maximum, int delta);

// The scroll value after a field of the editor body got the focus: unchanged when the field's
// top lies inside the visible part [value, value + visibleHeight], else the field's top
// (rounded to a whole millimetre), at most maximum.
int focusScrollValue(double fieldTopMm, int value, double visibleHeightMm, int maximum);

// Targets of the Enter key: the 23 fields by RecordField, and the two honorific boxes.
enum FocusTarget { FocusNone = -1, FocusHonorific1 = 100, FocusHonorific2 = 101 };
// Where Enter moves the focus from a field or honorific box; FocusNone in the memos (Enter
// makes a new line there).
int nextOnEnter(int from);

// Whether a field lies in the scrolling editor body (all but Name1, Name2 and IndexMark).
inline bool inEditorBody(int field)
{
    return field != store::Name1 && field != store::Name2 && field != store::IndexMark;
}

// The question asked before characters code page 932 cannot hold are written as "?" (into a
// record by the editor, into the settings by a field item name): the characters, and that
// No goes back to the input.
QString unmappableQuestionText(const QString &unmappable);
// text with every character of `unmappable` replaced by "?", counted by code points so a
// character outside the basic plane becomes one "?".
QString replacedByQuestionMarks(const QString &text, const QString &unmappable);

} // namespace addressbook
