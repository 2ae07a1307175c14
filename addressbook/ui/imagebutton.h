#pragma once
// The image buttons CommandOp(n): a light face with the button's picture, acting when a mouse
// button (any of them) is released over the button, not on a plain click. Buttons without a
// picture show their text.
#include "platform/releasebutton.h"

#include <QList>

#include <memory>

namespace addressbook::ui {

// A button named objectName ("CommandOp_n" gets the picture of n) with tip as its tooltip and text.
platform::ReleaseButton *makeImageButton(const QString &objectName, const QString &tip, QWidget *parent = nullptr);

struct DrawnGlyphs;

// The pictures of image buttons drawn ahead, on a second thread, while the window is still being
// built and shown: each button's paints then copy its picture, drawn once at the button's size.
// Make it once the buttons have their final size. A button held down, or one whose size or pixel
// ratio has changed since, draws its picture itself. The thread is waited for at the first paint
// that needs it and when this goes away.
class PreparedGlyphs
{
public:
    explicit PreparedGlyphs(const QList<platform::ReleaseButton *> &buttons);
    ~PreparedGlyphs();
    PreparedGlyphs(const PreparedGlyphs &) = delete;
    PreparedGlyphs &operator=(const PreparedGlyphs &) = delete;

private:
    std::shared_ptr<DrawnGlyphs> drawn_;
};

} // namespace addressbook::ui
