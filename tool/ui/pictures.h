#pragma once
// The drawn pictures of the four picture buttons.
#include <QPixmap>

namespace tool::ui {

// 0 the manual, 1 export (card to sheet), 2 the blank template, 3 import (sheet to card).
QPixmap buttonPicture(int index, int size = 64);

} // namespace tool::ui
