#pragma once
// The record lists FileG and ListNarabi: a list model over the address book's entry texts and
// a list view that reports the user's choices. No widget per entry, so a group of thousands
// switches at once.
#include <QAbstractListModel>
#include <QListView>

namespace addressbook {
class AddressBook;
}

namespace addressbook::ui {

class EntryListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum class Source { FileG, ListNarabi };
    EntryListModel(AddressBook &book, Source source, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The book's list was re-read or replaced.
    void reload();

private:
    const QStringList &list() const;
    AddressBook &book_;
    Source source_;
};

class EntryListView : public QListView
{
    Q_OBJECT
public:
    explicit EntryListView(const QString &objectName, QWidget *parent = nullptr);
    // Shows the book's selection without reporting it back.
    void showSelection(int row);

Q_SIGNALS:
    // The user chose an entry: a click (also on the entry already selected) or a move of the
    // selection with the keyboard.
    void entryChosen(int row);
    void entryDoubleClicked(int row);
    void rightPressed(const QPoint &globalPos);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    bool syncing_ = false;
    int pressedRow_ = -1;
    bool pressChangedCurrent_ = false;
};

} // namespace addressbook::ui
