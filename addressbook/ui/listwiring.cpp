/*
 * Connects the main window's menus, toolbar, search box and history box to ListActions and to six
 * side panels, which it creates and hands to the window. The constructor builds the panels,
 * borrows widgets from the window and wires their signals. It also registers itself with the list
 * state and the window as the source of the sort choice and the saved sort settings; the
 * destructor removes it from both. Most slots forward to ListActions; the sort panel supplies the
 * choice that the settings read back.
 */
#include "addressbook/ui/listwiring.h"

#include "addressbook/addressbook.h"
#include "addressbook/fieldnames.h"
#include "addressbook/listactions.h"
#include "addressbook/ui/entrylist.h"
#include "addressbook/ui/mainwindow.h"
#include "listops/keyword.h"
#include "listops/ui/bulkcopypanel.h"
#include "listops/ui/bulkdeletepanel.h"
#include "listops/ui/conditionalcheckpanel.h"
#include "listops/ui/groupnamepanel.h"
#include "listops/ui/honorificpanel.h"
#include "listops/ui/sortpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

namespace addressbook::ui {

namespace {

// The widget's own palette is copied and only one role is changed, so the other roles keep their
// current colours.
void setTextColour(QWidget *w, QPalette::ColorRole role, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

} // namespace

ListWiring::ListWiring(MainWindow &window, ListActions &actions)
    : window_(window), book_(actions.book()), actions_(actions)
{
    platform::Prompter &prompter = book_.prompter();
    const QString &caption = book_.caption();
    // The lambdas capture the addresses of actions_ and window_, not this, so the panels read the
    // current list whenever they run.
    auto snapshot = [a = &actions_] { return a->snapshot(); };

    // The side panels PictureGSubMenu(1) to (6).
    copy_ = new listops::ui::BulkCopyPanel(prompter, caption, snapshot);
    // The copy, delete and honorific panels share one prompter and one caption from the book.
    delete_ = new listops::ui::BulkDeletePanel(prompter, caption, snapshot);
    groupName_ = new listops::ui::GroupNamePanel;
    sort_ = new listops::ui::SortPanel;
    honorifics_ =
        new listops::ui::HonorificPanel(prompter, caption, snapshot, [w = &window_] { return w->honorificList(); });
    conditional_ = new listops::ui::ConditionalCheckPanel;
    // Each panel is cast to QWidget so that the braced list has a single element type.
    for (QWidget *panel :
         {static_cast<QWidget *>(copy_), static_cast<QWidget *>(delete_), static_cast<QWidget *>(groupName_),
          static_cast<QWidget *>(sort_), static_cast<QWidget *>(honorifics_), static_cast<QWidget *>(conditional_)})
        window_.addSidePanel(panel);

    // The window owns these widgets; ListWiring only keeps pointers to them.
    search_ = window_.searchBox();
    allGroups_ = window_.allGroupsBox();
    history_ = window_.historyBox();
    labelInfo_ = window_.countsLabel();
    labelNarabi_ = window_.sortedViewLabel();

    // --- the menus and the toolbar ------------------------------------------------------------
    connect(&window_, &MainWindow::checkMenuItemChosen, this, [this](int item) {
        // Items 1 to 3 are handled; any other item is ignored.
        switch (item) {
        case 1:
            actions_.checkAll();
            break;
        case 2:
            actions_.invertChecks();
            break;
        case 3:
            conditional_->openPanel();
            break;
        default:
            break;
        }
    });
    connect(&window_, &MainWindow::sortPanelRequested, sort_, &listops::ui::SortPanel::openPanel);
    connect(&window_, &MainWindow::honorificPanelRequested, honorifics_, &listops::ui::HonorificPanel::open);
    connect(&window_, &MainWindow::groupOperationRequested, this, [this](int item) {
        switch (item) {
        case 0:
            // The rename and copy panels are both given the current group names and the selected
            // group.
            groupName_->open(book_.groups().names, book_.currentGroup());
            break;
        case 1:
            copy_->open(book_.groups().names, book_.currentGroup());
            break;
        case 2:
            delete_->open();
            break;
        case 3:
            actions_.refresh();
            break;
        default:
            break;
        }
    });
    connect(&window_, &MainWindow::searchRequested, this, &ListWiring::runSearch);

    // --- the panels ------------------------------------------------------------------------
    connect(sort_, &listops::ui::SortPanel::buildRequested, this, &ListWiring::buildSortedView);
    // Clearing removes the sorted view first and then hides the panel.
    connect(sort_, &listops::ui::SortPanel::clearRequested, this, [this] {
        actions_.clearSortedView();
        sort_->hide();
    });
    connect(conditional_, &listops::ui::ConditionalCheckPanel::runRequested, this, [this] {
        // The panel's check runs inside ListActions on a GroupView that ListActions supplies, with
        // the book's prompter.
        actions_.conditionalCheck(
            [this](listops::GroupView &v) { return conditional_->runConditionalCheck(v, book_.prompter()); });
    });
    connect(groupName_, &listops::ui::GroupNamePanel::groupRenamed, this,
            [this](int group, const QString &, const QStringList &names) { actions_.groupRenamed(group, names); });
    // A copy that wrote over or removed the entry the editor is tied to, and a delete that
    // removed it, untie the editor before the list is read again.
    for (listops::ui::BulkRunPanel *panel :
         {static_cast<listops::ui::BulkRunPanel *>(copy_), static_cast<listops::ui::BulkRunPanel *>(delete_)})
        connect(panel, &listops::ui::BulkRunPanel::recordFilesReplaced, &actions_, &ListActions::recordFilesReplaced);
    // A finished delete refreshes the list.
    connect(delete_, &listops::ui::BulkDeletePanel::entriesDeleted, &actions_, &ListActions::refresh);
    connect(honorifics_, &listops::ui::HonorificPanel::honorificListChanged, this, [this](const QStringList &list) {
        // The two honorific boxes, 0 and 1, both receive the new list.
        for (int k = 0; k < 2; ++k)
            listops::ui::applyHonorificList(window_.honorificBox(k), list);
    });
    connect(honorifics_, &listops::ui::HonorificPanel::bulkChangeFinished, &actions_,
            &ListActions::honorificChangeFinished);

    // The sort items and the conditional check's fields follow the item names.
    connect(&window_, &MainWindow::fieldItemNamesChanged, this, [this](const QStringList &names) {
        // The sort items are computed once and passed to both the panel and the list state, so the
        // two stay in step.
        const QStringList sortItems = SortItemEntries(names);
        sort_->setItems(sortItems);
        book_.listState().setSortItems(sortItems);
        conditional_->setItems(SearchCheckEntries(names));
    });

    // --- the sort state kept in the settings ---------------------------------------------------
    connect(&window_, &MainWindow::sortKindLoaded, this, &ListWiring::selectSortKind);
    connect(&window_, &MainWindow::sortedViewRestoreRequested, this, &ListWiring::restoreSortedView);
    // Both objects call back into this object, which is why the destructor resets both sources to
    // null.
    book_.listState().setChoiceSource(this);
    window_.setSortSettingsSource(this);

    // --- the sorted view's labels --------------------------------------------------------------
    setTextColour(labelNarabi_, QPalette::WindowText, listops::ui::sortedViewTextColor());
    // The sorted-view label starts hidden; showSortedState sets its visibility from the current
    // state just below.
    labelNarabi_->hide();
    setTextColour(window_.sortedList(), QPalette::Text, listops::ui::sortedViewTextColor());
    // Called once here because sortedViewChanged only reports later changes.
    showSortedState(book_.sortedView());
    connect(&book_, &AddressBook::sortedViewChanged, this, &ListWiring::showSortedState);
    connect(&actions_, &ListActions::sortLabelChanged, labelNarabi_, &QLabel::setText);

    // --- search and history --------------------------------------------------------------------
    connect(search_, &QLineEdit::returnPressed, this, &ListWiring::runSearch);
    search_->installEventFilter(this);
    // Ticking the all-groups box returns focus to the search box.
    connect(allGroups_, &QCheckBox::clicked, this, [this] { search_->setFocus(Qt::OtherFocusReason); });
    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), &window_);
    // With WindowShortcut, Ctrl+F works from any widget in the main window.
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, &window_, &MainWindow::focusSearchBox);

    // activated fires only on a user's choice, and the chosen line's text is what gets opened.
    connect(history_, &QComboBox::activated, this,
            [this](int index) { actions_.openHistoryLine(history_->itemText(index)); });
    connect(&actions_, &ListActions::historyChanged, this, &ListWiring::showHistory);
}

ListWiring::~ListWiring()
{
    book_.listState().setChoiceSource(nullptr);
    window_.setSortSettingsSource(nullptr);
}

// Kind 0 selects a numeric key and kind 1 a text key, keeping the chosen item; any other value
// leaves the choice unchanged.
void ListWiring::selectSortKind(int kind)
{
    if (kind == 0 || kind == 1)
        sort_->setChoice({sort_->choice().item, kind == 0 ? listops::KeyKind::Number : listops::KeyKind::Text});
}

void ListWiring::restoreSortedView(std::optional<int> item)
{
    // A missing item keeps the panel's current item, while a given item replaces it and keeps the
    // kind.
    if (item)
        sort_->setChoice({*item, sort_->choice().kind});
    // The second entry and then the first: the selection changes and the first entry opens.
    book_.selectEntry(1);
    book_.selectEntry(0);
    // The view is built only after the first entry has been selected.
    buildSortedView();
}

listops::SortChoice ListWiring::currentSortChoice() const
{
    return sort_->choice();
}

int ListWiring::sortKindForSettings() const
{
    // Number saves as 0 and Text as 1, the reverse of selectSortKind.
    return sort_->choice().kind == listops::KeyKind::Number ? 0 : 1;
}

std::optional<int> ListWiring::sortItemForSettings() const
{
    // The item is saved only while a sorted view exists; otherwise nothing is stored for it.
    if (!book_.sortedView())
        return std::nullopt;
    return sort_->choice().item;
}

void ListWiring::showSortedState(bool on)
{
    // The counts label changes colour with the sorted state, and the sorted-view label is visible
    // only while it is on.
    setTextColour(labelInfo_, QPalette::WindowText, listops::ui::labelInfoColor(on));
    labelNarabi_->setVisible(on);
}

void ListWiring::showHistory()
{
    // The top line is the entry just opened: showing it selected opens nothing.
    const QSignalBlocker quiet(history_);
    // The blocker stays in force until the function returns, covering the clear, the refill and
    // the index change.
    history_->clear();
    history_->addItems(actions_.history().lines());
    // An empty history leaves nothing selected.
    history_->setCurrentIndex(history_->count() > 0 ? 0 : -1);
}

void ListWiring::buildSortedView()
{
    // ListActions runs the sort panel's build on a GroupView that it supplies.
    actions_.buildSortedView([this](listops::GroupView &v) { return sort_->buildSortedView(v); });
}

void ListWiring::runSearch()
{
    // The box shows the keyword with its ideographic spaces as blanks before the run starts.
    const QString typed = search_->text();
    const QString keyword = listops::normalizeKeyword(typed);
    // The text is only replaced when normalisation changed it, so an unchanged keyword keeps its
    // cursor and undo history.
    if (keyword != typed)
        search_->setText(keyword);
    actions_.search(keyword, allGroups_->isChecked());
    // Focus returns to the box so another search can be typed straight away.
    search_->setFocus(Qt::OtherFocusReason);
}

bool ListWiring::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == search_ && event->type() == QEvent::FocusIn) {
        // Selected once the focusing click has placed its cursor.
        QTimer::singleShot(0, search_, [box = QPointer<QLineEdit>(search_)] {
            if (box && box->hasFocus())
                box->selectAll();
        });
    }
    // The event is not consumed; it passes on to the base implementation.
    return QObject::eventFilter(watched, event);
}

} // namespace addressbook::ui
