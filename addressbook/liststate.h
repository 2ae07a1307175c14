#pragma once
// The sorted view of the current group in one place: ListNarabi with its hidden companion
// ListTmp, the sort choice it was built with and the item's caption (LabelNarabi), the sort
// items as ComboNarabi names them now, and where the choice the sort panel shows now comes
// from. The book owns the one instance and changes the view (with its signals); the list
// operations, the window and the printing ask it.
#include "listops/sort.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace addressbook {

// The sort choice the sort panel shows now; a rebuild of the sorted view (after a group switch,
// a refresh or a check run) takes it, so the list, its caption and what the settings keep at
// exit agree.
class SortChoiceSource
{
public:
    virtual ~SortChoiceSource() = default;
    virtual listops::SortChoice currentSortChoice() const = 0;
};

class ListState
{
public:
    // Whether the sorted view is on, and the view itself while it is.
    bool sortedOn() const { return on_; }
    std::optional<listops::SortedView> sorted() const { return on_ ? std::optional(view_) : std::nullopt; }
    // ListNarabi and ListTmp; empty while the sorted view is off.
    const QStringList &names() const { return view_.names; }
    const QStringList &keyRows() const { return view_.keyRows; }
    // The choice the sorted view was last built with, and its item's caption; they stay while
    // the view is off.
    const listops::SortChoice &choice() const { return view_.choice; }
    const QString &itemText() const { return view_.itemText; }
    // LabelNarabi's caption while the sorted view is on, else empty.
    QString label() const;
    // Whether the sorted view is on with these rows (an unchanged view keeps its selection).
    bool shows(const listops::SortedView &sorted) const;

    // The entries of ComboNarabi, so a rebuilt view names its item as the list now does.
    void setSortItems(const QStringList &items) { sortItems_ = items; }
    // Without a source a rebuild keeps the view's own choice.
    void setChoiceSource(const SortChoiceSource *source) { source_ = source; }
    // The sorted view a rebuild starts from: the one shown, with the choice shown now and its
    // item named as the list now does; nothing while the sorted view is off.
    std::optional<listops::SortedView> forRebuild() const;

private:
    friend class AddressBook;
    // Shows these rows with their choice; the item is named as ComboNarabi names it now.
    void show(const listops::SortedView &sorted);
    // The rows alone (with `on`), the choice and the caption staying as they were.
    void setRows(bool on, const QStringList &names, const QStringList &keyRows);
    void removeRow(int index);

    bool on_ = false;
    listops::SortedView view_;
    QStringList sortItems_;
    const SortChoiceSource *source_ = nullptr;
};

} // namespace addressbook
