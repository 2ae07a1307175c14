#pragma once
// The address book's main window: thin widgets named after their controls ("Text1_4",
// "ComboG", "CommandOp_10") that show the AddressBook's state and hand it the user's events.
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QMenu;
class QScrollBar;
class QCheckBox;
class QLineEdit;
class QFrame;

namespace addressbook { class AddressBook; }

namespace addressbook::ui {

class EntryListModel;
class EntryListView;
class FieldEdit;
class MemoEdit;
class ImageButton;

class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(AddressBook &book, QWidget *parent = nullptr);
    ~MainWindow() override;

    AddressBook &book() { return book_; }

    // The start-up steps that belong to the window, in their order; the caller has found the
    // data root and the exchange folder. False when the data folders could not be made.
    bool startUp(const QStringList &arguments);
    // Takes over the entry a family program handed in, when started with "vapp5".
    std::function<void()> vapp5Hook;
    bool startedWithVapp5() const { return startedWithVapp5_; }

    // Design positions are in twips: 15 twips make a pixel at 96 dpi.
    int twips(double value) const;
    double pixelsPerMm() const;

    // Follows the window's size: stretches the record list and the editor body.
    void relayout();
    // Hides the side panels PictureGSubMenu_1 to _6 (the group switch, button 23, a right
    // click over a list).
    void hideSidePanels();
    // Shows the group menu at a screen position.
    void showGroupMenu(const QPoint &globalPos);
    QMenu *groupMenu() const { return menuGroup_; }

    // The scrolling editor body.
    QScrollBar *vScroll() const { return vScroll1_; }
    QWidget *editorBody() const { return picture1_; }
    QWidget *editorFrame() const { return picture2_; }
    QComboBox *fontCombo() const { return comboFont_; }
    QWidget *fieldWidget(int field) const;
    QComboBox *honorificBox(int k) const { return honorific_[size_t(k)]; }
    EntryListView *fileList() const { return fileG_; }
    EntryListView *sortedList() const { return listNarabi_; }
    // Replaces the record picture placeholder with the real widget at the same place.
    void setPictureWidget(QWidget *widget);
    // Moves the focus as Enter does from the given field or honorific box.
    void focusTarget(int target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void connectBook();
    QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, int left, int top);
    void place(QWidget *w, int left, int top, int width, int height);
    void showField(int field);
    void scrollToField(int field);
    void wheelNotch(int delta);
    void fillFonts();

    AddressBook &book_;
    bool startedWithVapp5_ = false;
    bool syncing_ = false;
    int wheelRemainder_ = 0;

    QLabel *labelVVer0_ = nullptr;
    QLabel *label2_ = nullptr;
    QLabel *labelInfo_ = nullptr;
    QLabel *labelNarabi_ = nullptr;
    QFrame *statusStrip_ = nullptr;
    QLineEdit *textKensaku_ = nullptr;
    QCheckBox *checkAllGro_ = nullptr;
    QComboBox *comboRireki_ = nullptr;
    QComboBox *comboG_ = nullptr;
    QComboBox *comboFont_ = nullptr;
    EntryListModel *fileModel_ = nullptr;
    EntryListModel *sortedModel_ = nullptr;
    EntryListView *fileG_ = nullptr;
    EntryListView *listNarabi_ = nullptr;
    QWidget *picture2_ = nullptr;
    QWidget *picture1_ = nullptr;
    QScrollBar *vScroll1_ = nullptr;
    QWidget *pictureUser_ = nullptr;
    std::array<QWidget *, 23> fields_{};
    std::array<QComboBox *, 2> honorific_{};
    QMenu *menuGroup_ = nullptr;
};

} // namespace addressbook::ui
