#pragma once
// The one placement rule of the windows: design lengths become pixels here and nowhere else, so
// every panel scales with the screen alike. Design lengths are twips (1440 an inch, 15 a pixel at
// 96 dots per inch); a panel drawn up in pixels of the 96-dpi design gives them as design pixels
// (15 twips each), which stay exactly those pixels at the default scale.
#include <QRect>

class QWidget;

namespace platform {

// Pixels of a length in twips at the widget's logical dots per inch.
int twipsToPixels(const QWidget *widget, double twips);
// Pixels of a length in design pixels.
int designPixels(const QWidget *widget, double pixels);
// A rectangle in design pixels, in pixels.
QRect designRect(const QWidget *widget, int left, int top, int width, int height);

} // namespace platform
