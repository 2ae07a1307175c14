#pragma once
// The list operations on the main window: the six side panels (bulk copy, bulk delete, group
// name, sort, honorifics, conditional check), the search box, the history box, the check and
// group menus, the sorted view's labels, and the sort state kept in the settings. The work is
// ListActions'; this only connects the window's controls to it, and answers for the sort panel
// what choice it shows (to the book's list state) and what the settings keep (to the window).
#include "addressbook/liststate.h"
#include "addressbook/ui/sortsettings.h"

#include <QObject>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace listops::ui {
class BulkCopyPanel;
class BulkDeletePanel;
class ConditionalCheckPanel;
class GroupNamePanel;
class HonorificPanel;
class SortPanel;
} // namespace listops::ui

namespace addressbook {
class AddressBook;
class ListActions;
} // namespace addressbook

namespace addressbook::ui {

class MainWindow;

class ListWiring : public QObject, private SortChoiceSource, private SortSettingsSource
{
    Q_OBJECT
public:
    // Makes the panels and hands them to the window; connects everything. Create it after the
    // window and before the window's startUp, which fills the item lists and restores the sort;
    // end it before the window and keep `actions` until the window is gone.
    ListWiring(MainWindow &window, ListActions &actions);
    ~ListWiring() override;

    listops::ui::SortPanel *sortPanel() const { return sort_; }
    listops::ui::ConditionalCheckPanel *conditionalCheckPanel() const { return conditional_; }
    listops::ui::GroupNamePanel *groupNamePanel() const { return groupName_; }
    listops::ui::BulkCopyPanel *bulkCopyPanel() const { return copy_; }
    listops::ui::BulkDeletePanel *bulkDeletePanel() const { return delete_; }
    listops::ui::HonorificPanel *honorificPanel() const { return honorifics_; }

    // Enter in TextKensaku and button 15: the keyword search, then the focus back in the box.
    void runSearch();
    // The sort panel's "実行" (also the sort restored at start-up).
    void buildSortedView();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showHistory();
    void showSortedState(bool on);
    // The sort state the settings keep: OptionNarabi at start-up, the sorted view restored.
    void selectSortKind(int kind);
    void restoreSortedView(std::optional<int> item);
    listops::SortChoice currentSortChoice() const override;
    int sortKindForSettings() const override;
    std::optional<int> sortItemForSettings() const override;

    MainWindow &window_;
    AddressBook &book_;
    ListActions &actions_;
    listops::ui::SortPanel *sort_ = nullptr;
    listops::ui::ConditionalCheckPanel *conditional_ = nullptr;
    listops::ui::GroupNamePanel *groupName_ = nullptr;
    listops::ui::BulkCopyPanel *copy_ = nullptr;
    listops::ui::BulkDeletePanel *delete_ = nullptr;
    listops::ui::HonorificPanel *honorifics_ = nullptr;
    QLineEdit *search_ = nullptr;
    QCheckBox *allGroups_ = nullptr;
    QComboBox *history_ = nullptr;
    QLabel *labelInfo_ = nullptr;
    QLabel *labelNarabi_ = nullptr;
};

} // namespace addressbook::ui
