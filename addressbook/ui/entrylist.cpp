/*
 * Shows one of the book's two entry lists through a model that asks the book for the list on every
 * call, so reload() only has to make the view look again. The view turns clicks and keyboard moves
 * into entryChosen. It stays silent while showSelection or a focus change sets the current row,
 * which syncing_ marks. A click on the row already current still reports, found by comparing the
 * pressed and released rows.
 */
#include "addressbook/ui/entrylist.h"

#include "addressbook/addressbook.h"

#include <QMouseEvent>

namespace addressbook::ui {

EntryListModel::EntryListModel(AddressBook &book, Source source, QObject *parent)
    : QAbstractListModel(parent), book_(book), source_(source)
{
}

const QStringList &EntryListModel::list() const
{
    // The model keeps no list of its own; each call reads the book's list.
    return source_ == Source::FileG ? book_.fileG() : book_.listNarabi();
}

int EntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(list().size());
}

QVariant EntryListModel::data(const QModelIndex &index, int role) const
{
    // Rows past the list's end give no data, in case the book's list shrinks before reload() is
    // called.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= list().size())
        return {};
    return list()[index.row()];
}

void EntryListModel::reload()
{
    // An empty reset makes the view ask rowCount and data from the book again.
    beginResetModel();
    endResetModel();
}

EntryListView::EntryListView(const QString &objectName, QWidget *parent) : QListView(parent)
{
    setObjectName(objectName);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void EntryListView::showSelection(int row)
{
    syncing_ = true;
    if (model() && row >= 0 && row < model()->rowCount()) {
        const QModelIndex index = model()->index(row, 0);
        setCurrentIndex(index);
        scrollTo(index);
    } else {
        clearSelection();
        setCurrentIndex(QModelIndex());
    }
    syncing_ = false;
}

void EntryListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListView::currentChanged(current, previous);
    if (syncing_ || !current.isValid())
        return;
    // Marks that this press has already chosen an entry, so the release does not report it a
    // second time.
    pressChangedCurrent_ = true;
    Q_EMIT entryChosen(current.row());
}

void EntryListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        Q_EMIT rightPressed(event->globalPosition().toPoint());
        return;
    }
    pressChangedCurrent_ = false;
    // Row -1 when the press lands below the last entry; the release then reports nothing.
    pressedRow_ = indexAt(event->position().toPoint()).row();
    QListView::mousePressEvent(event);
}

void EntryListView::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    // A click on the entry already selected opens it again, as any click does.
    if (event->button() == Qt::LeftButton && !pressChangedCurrent_ && pressedRow_ >= 0 &&
        indexAt(event->position().toPoint()).row() == pressedRow_)
        Q_EMIT entryChosen(pressedRow_);
    pressedRow_ = -1;
}

void EntryListView::focusInEvent(QFocusEvent *event)
{
    // Taking the focus marks the first entry as current when none is; that opens nothing.
    syncing_ = true;
    QListView::focusInEvent(event);
    syncing_ = false;
}

void EntryListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int row = indexAt(event->position().toPoint()).row();
    event->accept();
    if (event->button() == Qt::LeftButton && row >= 0)
        Q_EMIT entryDoubleClicked(row);
}

} // namespace addressbook::ui
