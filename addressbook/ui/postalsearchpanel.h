#pragma once
// The postal code search panel: a side panel (the same frame as the group list's panels) where the
// user types part of an address or of a postal code and sees the matching entries of the built-in
// table as he types; picking one hands it to the editor.
#include "links/postal/postaltable.h"
#include "listops/ui/sidepanel.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace addressbook::ui {

class PostalSearchPanel : public listops::ui::SidePanel
{
    Q_OBJECT
public:
    // At most this many entries are listed; the count label says when there were more.
    static constexpr int kLimit = 200;

    // PictureGSubMenu_7, title band LabelVVer_10, close button CommandOp_37; the search box
    // TextPostalSearch, the list ListPostalSearch and the count LabelPostalSearch. Without a
    // table the built-in one, opened at the first search.
    explicit PostalSearchPanel(const links::postal::PostalTable *table = nullptr, QWidget *parent = nullptr);

    // Shows the panel with `text` in the search box, selected, and its matches listed.
    void open(const QString &text);
    // The entries listed now.
    const QList<links::postal::PostalAddress> &results() const { return results_; }

Q_SIGNALS:
    // A double click or Enter on an entry, or Enter in the search box (the selected entry, else
    // the first).
    void picked(const links::postal::PostalAddress &address);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runSearch();
    void pickRow(int row);

    const links::postal::PostalTable *table_;
    QLineEdit *text_;
    QListWidget *list_;
    QLabel *count_;
    QList<links::postal::PostalAddress> results_;
};

} // namespace addressbook::ui
