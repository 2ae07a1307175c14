/*
 * Turns twips and design pixels into pixels at a widget's logical dpi, rounding to the nearest
 * pixel.
 */
#include "platform/placement.h"

#include <QWidget>

#include <cmath>

namespace platform {

namespace {
constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerDesignPixel = 15.0;
} // namespace

int twipsToPixels(const QWidget *widget, double twips)
{
    // At 96 dpi, 1455 twips give 1455 * 96 / 1440 = 97 pixels.
    return int(std::lround(twips * widget->logicalDpiX() / kTwipsPerInch));
}

int designPixels(const QWidget *widget, double pixels)
{
    // At 144 dpi, 3 design pixels become 45 twips, 4.5 pixels, rounded to 5.
    return twipsToPixels(widget, pixels * kTwipsPerDesignPixel);
}

QRect designRect(const QWidget *widget, int left, int top, int width, int height)
{
    return QRect(designPixels(widget, left), designPixels(widget, top), designPixels(widget, width),
                 designPixels(widget, height));
}

} // namespace platform
