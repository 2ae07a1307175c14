#pragma once
// What the settings file keeps of the sort (lines 11 and 12), asked when the window closes.
// The sort's wiring answers; without an answer the window writes back what it read at start-up.
#include <optional>

namespace addressbook::ui {

class SortSettingsSource
{
public:
    virtual ~SortSettingsSource() = default;
    // Line 11: OptionNarabi's choice, 0 "数値" or 1 "文字列".
    virtual int sortKindForSettings() const = 0;
    // Line 12: the ComboNarabi index while the sorted view is on, else nothing.
    virtual std::optional<int> sortItemForSettings() const = 0;
};

} // namespace addressbook::ui
