#pragma once
// The label font and the on-screen text measure in millimetres. The label font's name comes from
// the settings ("ＭＳ ゴシック" by default); where no installed font carries that name, an installed
// Japanese Gothic font stands in, so the measure and every printer draw with the same face.
#include <QFont>
#include <QFontMetricsF>
#include <QSizeF>
#include <QString>

namespace print {

// The installed family that prints for a label font name.
QString printFamily(const QString &fontName);
// That family at a size in points (fractional sizes kept).
QFont printFont(const QString &fontName, double points);

// A font's measures in millimetres at a size in points. They scale exactly with the size (taken
// from the outlines at a large size, not from pixels rounded at the screen's resolution), so the
// screen measure, the recording double and every printer agree on where text ends.
class MmMetrics
{
public:
    MmMetrics(const QString &fontName, double points);
    double width(const QString &text) const;
    double height() const { return height_; }
    double ascent() const { return ascent_; }

private:
    const QFontMetricsF *metrics_;
    double scale_;
    double height_;
    double ascent_;
};

// The width of the widest line and the height of all lines of a text whose lines are separated
// by CR LF, in millimetres, for a font and size, as the screen shows it.
QSizeF MeasureText(const QString &fontName, double points, const QString &text);
// The height of one line of text in millimetres (the line height the printers move down by).
double lineHeightMm(const QString &fontName, double points);

} // namespace print
