#pragma once
// The part of a Printer every implementation keeps the same way: the current font name and size
// and the current position, as plain values.
#include "print/printer.h"

namespace print {

class PrinterWithPosition : public Printer
{
public:
    void setFontName(const QString &name) override { font_ = name; }
    QString fontName() const override { return font_; }
    void setFontSize(double points) override { size_ = points; }
    double fontSize() const override { return size_; }
    double currentX() const override { return x_; }
    double currentY() const override { return y_; }
    void setCurrentX(double mm) override { x_ = mm; }
    void setCurrentY(double mm) override { y_ = mm; }

protected:
    QString font_;
    double size_ = 10;
    double x_ = 0, y_ = 0;
};

} // namespace print
