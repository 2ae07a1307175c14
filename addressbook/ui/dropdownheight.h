#pragma once
// The drop-down lists of the group box and the history box open a fixed height tall, right under
// their box and as wide as it, whatever the widget style would do by itself (some styles open
// a long list over the whole screen, starting at the selected entry).
class QComboBox;

namespace addressbook::ui {

// Makes box's drop-down list open `pixels` tall, or less when all its entries take less; below
// the box, or above it when the screen has no room below.
void setDropDownHeight(QComboBox *box, int pixels);

} // namespace addressbook::ui
