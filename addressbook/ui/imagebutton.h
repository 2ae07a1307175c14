#pragma once
// The image buttons CommandOp(n): a light face with the button's picture, acting when a mouse
// button (any of them) is released over the button, not on a plain click. Buttons without a
// picture show their text.
#include "platform/releasebutton.h"

namespace addressbook::ui {

// A button named objectName ("CommandOp_n" gets the picture of n) with tip as its tooltip and text.
platform::ReleaseButton *makeImageButton(const QString &objectName, const QString &tip, QWidget *parent = nullptr);

} // namespace addressbook::ui
