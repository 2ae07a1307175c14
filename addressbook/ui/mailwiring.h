#pragma once
// The mail buttons of the main window: CommandOp(12) mails the marked entries of the current
// group, CommandOp(21) the entry in the editor.
#include <QObject>
#include <QString>

namespace addressbook {
class AddressBook;
}

namespace addressbook::ui {

class MainWindow;

class MailWiring : public QObject
{
    Q_OBJECT
public:
    // Becomes the window's child.
    explicit MailWiring(MainWindow &window);

    void broadcast();
    void mailEntry();

    // Where the mail-merge program is looked for (the program's own folder by default).
    void setProgramFolder(const QString &folder) { programFolder_ = folder; }

private:
    MainWindow &window_;
    AddressBook &book_;
    QString programFolder_;
};

} // namespace addressbook::ui
