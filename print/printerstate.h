#pragma once
// The font and the current position, kept the same way by every printer: printing a text moves
// the position past it (or to the start of the next line) by the size-exact text measure.
#include "print/printer.h"
#include "print/textmeasure.h"

namespace print {

class PrinterState : public Printer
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
    // The measures of the current font.
    MmMetrics metrics() const { return MmMetrics(font_, size_ > 0 ? size_ : 10); }
    // Moves past a printed text: right by its width, or with endLine to x 0 one line lower.
    void moveAfter(const MmMetrics &m, const QString &text, bool endLine)
    {
        if (endLine) {
            x_ = 0;
            y_ += m.height();
        } else {
            x_ += m.width(text);
        }
    }

    QString font_;
    double size_ = 10;
    double x_ = 0, y_ = 0;
};

} // namespace print
