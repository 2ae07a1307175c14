#pragma once
// The print menu PictureN and the address book's own printing on the main window: the menu's
// headings, item images and labels, the hand-off of each item, and the printer dialog FormPrt
// behind label and A4 printing.
#include <QObject>
#include <QString>

#include <memory>

class QLabel;
class QWidget;

namespace print {
class PrinterSystem;
}
namespace print::ui {
class FormPrt;
}

namespace addressbook {
class AddressBook;
class BookPrintSource;
} // namespace addressbook

namespace addressbook::ui {

class MainWindow;

class PrintWiring : public QObject
{
    Q_OBJECT
public:
    // Fills the window's print menu and connects its items. Keep `printers` until the window is
    // gone.
    PrintWiring(MainWindow &window, print::PrinterSystem &printers);
    ~PrintWiring() override;

    // HandOff(i, button) of the menu's dispatcher, as a release over item image i does.
    void handOff(int item, Qt::MouseButton button);
    // Where the family's programs are looked for (the program's folder unless set).
    void setProgramFolder(const QString &folder) { programFolder_ = folder; }
    // The printer dialog, made at the first print of the run.
    print::ui::FormPrt *formPrt() const { return formPrt_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    print::ui::FormPrt &dialog();
    void printLabels(const QString &mode);
    void printData(const QString &mode);
    // A modifier key held on the postal code button: PostalCode and Address1 from snpC.sys.
    void readPostalAnswer();

    MainWindow &window_;
    AddressBook &book_;
    print::PrinterSystem &printers_;
    std::unique_ptr<BookPrintSource> source_;
    print::ui::FormPrt *formPrt_ = nullptr;
    QString programFolder_;
};

} // namespace addressbook::ui
