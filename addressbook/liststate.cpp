/*
 * Holds the sorted view's rows, choice and caption in one value. show replaces rows and choice
 * together, setRows switches the view on or off while the choice and caption stay, and forRebuild
 * copies the view with the source's current choice.
 */
#include "addressbook/liststate.h"

namespace addressbook {

QString ListState::label() const
{
    return on_ ? listops::sortLabelText(view_.itemText, view_.choice) : QString();
}

bool ListState::shows(const listops::SortedView &sorted) const
{
    // Only the rows are compared, not the choice or caption, so a rebuild that yields the same
    // rows counts as unchanged.
    return on_ && view_.names == sorted.names && view_.keyRows == sorted.keyRows;
}

std::optional<listops::SortedView> ListState::forRebuild() const
{
    if (!on_)
        return std::nullopt;
    listops::SortedView v = view_;
    if (source_) {
        v.choice = source_->currentSortChoice();
        // A choice item outside sortItems_ keeps the caption the view already had.
        v.itemText = sortItems_.value(v.choice.item, v.itemText);
    }
    return v;
}

void ListState::show(const listops::SortedView &sorted)
{
    view_.choice = sorted.choice;
    // The item is named as ComboNarabi names it now (the item names may have changed).
    view_.itemText = sortItems_.value(sorted.choice.item, sorted.itemText);
    setRows(true, sorted.names, sorted.keyRows);
}

void ListState::setRows(bool on, const QStringList &names, const QStringList &keyRows)
{
    on_ = on;
    view_.names = on ? names : QStringList();
    view_.keyRows = on ? keyRows : QStringList();
}

void ListState::removeRow(int index)
{
    if (index >= 0 && index < view_.names.size())
        view_.names.removeAt(index);
    if (index >= 0 && index < view_.keyRows.size())
        view_.keyRows.removeAt(index);
}

} // namespace addressbook
