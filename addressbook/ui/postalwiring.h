#pragma once
// The postal code button CommandVApp_28 where the family's postal code search program (sinop) is
// not in the program's folder: the left button looks the code or the address up in the built-in
// table and fills the editor, any other button opens the postal code search panel. With the
// program present the button is left to the hand-off to it.
#include "links/postalfill.h"

#include <QObject>

namespace addressbook {
class AddressBook;
}

namespace addressbook::ui {

class MainWindow;
class PostalSearchPanel;

class PostalWiring : public QObject
{
    Q_OBJECT
public:
    // Create it after the window and before its startUp; end it before the window.
    explicit PostalWiring(MainWindow &window, const QString &programFolder = {});
    ~PostalWiring() override;

    // Whether sinop stands in the program's folder as a program that can run.
    bool siblingPresent() const;

    // The left button: fill PostalCode and Address1 from the table.
    void fillFromTable();
    // The other buttons: the search panel, starting from the code or else the address typed.
    void openSearchPanel();

    PostalSearchPanel *searchPanel() const { return panel_; }
    // Picks one of several addresses of a code; by default a short menu under Address1
    // (objectName "PostalChoiceMenu").
    links::AddressChooser chooser;

private:
    void apply(const links::PostalFields &fields);
    std::optional<int> chooseFromMenu(const QList<links::postal::PostalAddress> &found);

    MainWindow &window_;
    AddressBook &book_;
    QString programFolder_;
    PostalSearchPanel *panel_ = nullptr;
};

} // namespace addressbook::ui
