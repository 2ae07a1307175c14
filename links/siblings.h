#pragma once
// The print menu's items and the family programs behind them, in one table: each item's heading,
// label, image tool tip (the display name of the program behind it) and what it does.
#include <QString>
#include <QStringList>

#include <span>

namespace links {

struct PrintMenuItem
{
    int index;           // CommandVApp(index) / LabelVApp(index)
    QString heading;     // the LabelN heading the item stands under
    QString label;       // LabelVApp caption; empty for the editor's postal code image
    QString toolTip;     // image tool tip: the program's display name; empty for own items
    QString program;     // the family program's base name; empty for the address book's own printing
    QString argument;    // its command-line argument
};

// Every item of the print menu in menu order, then the postal code search image of the editor (28).
std::span<const PrintMenuItem> printMenuItems();
// The item with this index, or null.
const PrintMenuItem *printMenuItem(int index);

// The maker's home page, opened by the install offer.
inline const QString kMakerHomePage = QStringLiteral("https://www.wendaloom.jp/");
// The install offer for a missing program, named by its display name.
QString installOfferText(const QString &toolTip, int majorVersion = MARBELLO_VERSION_MAJOR);

// The first question of a print menu item.
QString printMarkedQuestionText();

} // namespace links
