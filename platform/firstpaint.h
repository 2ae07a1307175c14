#pragma once
// Start-up measurement: when MARBELLO_FIRST_PAINT_T0 holds a time (nanoseconds of the real-time
// clock, taken by whoever started the program), the program prints the milliseconds from that
// time to the end of its window's first paint on standard output and ends at once, saving
// nothing. Without the variable this does nothing.
class QWidget;

namespace platform {

void reportFirstPaint(QWidget &window);

} // namespace platform
