#pragma once
// The print menu's dispatcher: asks whether to print the marked entries or the shown one, writes
// the exchange files, and hands the item to the address book's own printing or starts the family
// program behind it (with the install offer when it is missing).
#include "store/record.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {
class Prompter;
class Desktop;
} // namespace platform

namespace links {

// What the dispatcher reads of the address book and what it calls back.
struct HandOffEnvironment
{
    platform::Prompter &prompter;
    platform::Desktop &desktop;
    QString caption;
    QString exchangeFolder;
    QString programFolder;
    std::function<store::AddressRecord()> editorRecord;
    std::function<int()> currentGroup;
    // ListNarabi while the sorted view is shown; nullopt while it is not.
    std::function<std::optional<QStringList>()> shownSortedList;
    // Items 18 and 19: the address book's own printing with the mode ("0", "1" or "2").
    std::function<void(const QString &mode)> printLabels;
    std::function<void(const QString &mode)> printData;
    // Item 17 when the address book prints postcards itself (the family's program is absent);
    // empty: item 17 starts the family's program as the other items do.
    std::function<void(const QString &mode)> printPostcards;
    // Item 16: brings the named window to the front and signals it (may be empty).
    std::function<void(const QString &title, const QString &text)> signalWindow;
    // Item 28: the focus goes to PostalCode; the postal code shown there.
    std::function<void()> focusPostalCode;
    std::function<QString()> postalCode;
    // Hides the print menu PictureN.
    std::function<void()> hideMenu;
};

// The mode a first answer gives: "0" for No, "1" for Yes, "2" for Yes while the sorted view is
// shown with at least one entry.
QString handOffMode(bool yes, const std::optional<QStringList> &shownSortedList);

// HandOff(i, button). False when the first question was cancelled (nothing written, the menu
// stays shown).
bool HandOff(int item, Qt::MouseButton button, HandOffEnvironment &env);

} // namespace links
