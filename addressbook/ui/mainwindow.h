#pragma once
// The address book's main window: thin widgets named after their controls ("Text1_4",
// "ComboG", "CommandOp_10") that show the AddressBook's state and hand it the user's events.
// The toolbar's buttons and the pop-up menus end either in an operation of the book, in one of
// the window's own panels, or in a signal that the list operations and the links connect to.
#include "addressbook/ui/sortsettings.h"
#include "print/settings.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <map>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QMenu;
class QScrollBar;
class QCheckBox;
class QLineEdit;
class QFrame;

namespace addressbook {
class AddressBook;
}
namespace platform {
class ReleaseButton;
}
namespace print::ui {
class SettingsPanel;
}

namespace addressbook::ui {

class EntryListModel;
class EntryListView;
class FieldEdit;
class MemoEdit;
class HoverHighlight;
class TitledPanel;
class AfterFirstPaint;
class PreparedGlyphs;

class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(AddressBook &book, QWidget *parent = nullptr);
    ~MainWindow() override;

    AddressBook &book() { return book_; }

    // The start-up steps that belong to the window, in their order; the caller has found the
    // data root and the exchange folder. False when the data folders could not be made.
    // Connect fieldItemNamesChanged and the sort's settings before calling it.
    bool startUp(const QStringList &arguments);
    bool startedWithVapp5() const { return startedWithVapp5_; }

    // Design positions are in twips: 15 twips make a pixel at 96 dpi.
    int twips(double value) const;
    double pixelsPerMm() const;

    // Follows the window's size: stretches the record list and the editor body, covers the
    // window with the full panels.
    void relayout();

    // --- side panels PictureGSubMenu_1 to _6 -------------------------------------------------
    // Takes a side panel (a whole PictureGSubMenu_n with its title band and close button): the
    // window becomes its parent, it is centred over FileG as the list stands now, hidden, and
    // hidden again by every hideSidePanels(). Its CommandOp_n buttons get the panel's hover tint.
    void addSidePanel(QWidget *panel);
    // Hides the side panels (the group switch, button 23, a right click over a list, opening the
    // sort panel).
    void hideSidePanels();

    // --- menus -----------------------------------------------------------------------------
    void showGroupMenu(const QPoint &globalPos);
    QMenu *groupMenu() const { return menuGroup_; }
    QMenu *checkMenu() const { return menuCheck_; }

    // --- the full panels -------------------------------------------------------------------
    QWidget *printMenuPanel() const; // PictureN
    QWidget *printMenuFrame() const; // PictureN2, where the print menu's items go
    QWidget *calendarPanel() const;  // PictureSelect
    print::ui::SettingsPanel *settingsPanel() const { return settingsPanel_; } // PictureLPO
    void showPrintMenu();
    void hidePrintMenu();
    void showSettingsPanel();
    void hideSettingsPanel();
    // Hides PictureN and PictureLPO and shows the calendar panel at the window's top-left.
    void showCalendarPanel();
    void hideCalendarPanel();

    // --- the hover highlight ---------------------------------------------------------------
    HoverHighlight *hoverHighlight() const { return hover_; }
    void hideHoverHighlight();

    // --- field item names ------------------------------------------------------------------
    // The names of Data1 to Data10 as the labels show them.
    QStringList fieldItemNames() const;
    // Sets one name (label caption and the book) without rebuilding the lists.
    void setFieldItemName(int field, const QString &name);
    // The double click on Label1(labelIndex): asks for the new name and rebuilds the lists.
    void renameFieldItem(int labelIndex);
    // Refills ComboD from the names, keeping its position.
    void buildExtraLineList();
    // Announces the names to the lists built from them (ComboNarabi, ComboSearchCheck).
    void buildItemLists();

    // --- settings --------------------------------------------------------------------------
    // ExchangeFolder + "/tiv13.ini"; empty while no exchange folder is known.
    QString settingsPath() const;
    // The values SaveSettings writes, read from the controls now.
    print::SettingsRecord settingsRecord() const;
    // The honorific lists of both ComboKEISYOU boxes. With textToFirst (the settings at start-up)
    // each box's text becomes the first entry, a change of the box as typing is; otherwise the
    // texts stay.
    void setHonorificList(const QStringList &entries, bool textToFirst = false);
    QStringList honorificList() const; // as ComboKEISYOU_0 holds it
    // The label printing font (the hidden LabelName2).
    QString labelFontName() const;

    // The sort state the settings keep, asked at exit (sortKindLoaded and
    // sortedViewRestoreRequested tell it at start-up). Null: the values read are written back.
    void setSortSettingsSource(const SortSettingsSource *source) { sortSettings_ = source; }

    // --- editor ----------------------------------------------------------------------------
    QScrollBar *vScroll() const { return vScroll1_; }
    QWidget *editorBody() const { return picture1_; }
    QWidget *editorFrame() const { return picture2_; }
    QComboBox *fontCombo() const;
    QWidget *fieldWidget(int field) const;
    QComboBox *honorificBox(int k) const { return honorific_[size_t(k)]; }
    EntryListView *fileList() const { return fileG_; }
    EntryListView *sortedList() const { return listNarabi_; }
    // Replaces the record picture placeholder with the real widget at the same place.
    void setPictureWidget(QWidget *widget);
    QWidget *pictureWidget() const { return pictureUser_; }
    // Moves the focus as Enter does from the given field or honorific box.
    void focusTarget(int target);

    // --- the search band and the status strip ------------------------------------------------
    QLineEdit *searchBox() const { return textKensaku_; }    // TextKensaku
    QCheckBox *allGroupsBox() const { return checkAllGro_; } // CheckAllGro
    QComboBox *historyBox() const { return comboRireki_; }   // ComboRireki
    QLabel *countsLabel() const { return labelInfo_; }       // LabelInfo
    QLabel *sortedViewLabel() const { return labelNarabi_; } // LabelNarabi
    // Ctrl+F (also as a key signal of a family program): the search box takes the focus with
    // its whole text selected.
    void focusSearchBox();

    // Runs the action of button CommandOp(index) as a release of `button` over it does: hides
    // the hover highlight, makes the program's folder the current folder, then acts.
    void dispatchCommand(int index, Qt::MouseButton button = Qt::LeftButton);

Q_SIGNALS:
    // Every CommandOp release, after the window's own action (if it has one). The links connect
    // here for 12 (mail to the checked entries), 61 (home page), 21 (mail to this entry), 22 (this
    // entry's web page) and 27 (send to the calendar; the right button keeps the panel).
    void commandOpReleased(int index, Qt::MouseButton button);
    // The program-launch image CommandVApp(index) was released: 28, the postal code button of
    // the editor body, starts the postal code search (the print menu's items join here).
    void vappReleased(int index, Qt::MouseButton button);
    // Button 15: run the keyword search (the window focuses TextKensaku afterwards).
    void searchRequested();
    // Button 16 and mGroA_1: open the sort panel (the side panels are already hidden).
    void sortPanelRequested();
    // mGroA_2: show the honorifics panel.
    void honorificPanelRequested();
    // mGro_0 .. mGro_3: 0 group name, 1 bulk copy, 2 bulk delete, 3 refresh.
    void groupOperationRequested(int item);
    // mCheck_1 .. mCheck_3: 1 check all, 2 invert, 3 conditional check.
    void checkMenuItemChosen(int item);
    // The names of Data1 to Data10 changed (start-up before and after the settings, a rename):
    // rebuild ComboNarabi and ComboSearchCheck by position, keeping their selections.
    void fieldItemNamesChanged(const QStringList &names);
    // Started with "vapp5": the entry a family program handed in is taken over (at start-up,
    // after the settings).
    void vapp5Started();
    // The settings at start-up: OptionNarabi(kind), 0 "数値" or 1 "文字列"; and the sorted view
    // to restore: select entry `item` of ComboNarabi (nullopt: keep what it shows), select the
    // second and then the first entry of FileG, then build the sorted view.
    void sortKindLoaded(int kind);
    void sortedViewRestoreRequested(std::optional<int> item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void buildPanels();
    void buildMenus();
    void connectBook();
    void registerHover();
    QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, int left, int top);
    void place(QWidget *w, int left, int top, int width, int height);
    platform::ReleaseButton *makeButton(QWidget *parent, int index, const QString &tip, int left, int top, int width,
                                        int height);
    void showField(int field);
    void scrollToField(int field);
    void wheelNotch(int delta);
    void loadSettings(bool startedWithArguments);
    void placePanels();
    // Gives the side panels one size and centres them over FileG as it stands now; the work
    // (measuring every panel) waits until after the first paint or until a panel shows.
    void arrangeSidePanelsLater();
    void arrangeSidePanels();
    QLabel *dataLabel(int labelIndex) const;
    // Label1(labelIndex) above: the data item labels 13 to 22, and Memo2's label.
    static constexpr int kMemo2Label = 23;
    int px(double mm) const;

    AddressBook &book_;
    bool startedWithVapp5_ = false;
    bool syncing_ = false;
    int wheelRemainder_ = 0;

    QLabel *labelVVer0_ = nullptr;
    QLabel *label2_ = nullptr;
    QLabel *labelInfo_ = nullptr;
    QLabel *labelNarabi_ = nullptr;
    QLabel *labelName2_ = nullptr;
    // The window's and the editor body's command buttons by index, and the postal code button.
    std::map<int, platform::ReleaseButton *> commandButtons_;
    std::unique_ptr<PreparedGlyphs> preparedGlyphs_;
    platform::ReleaseButton *postalButton_ = nullptr;
    QFrame *statusStrip_ = nullptr;
    QLineEdit *textKensaku_ = nullptr;
    QCheckBox *checkAllGro_ = nullptr;
    QComboBox *comboRireki_ = nullptr;
    QComboBox *comboG_ = nullptr;
    EntryListModel *fileModel_ = nullptr;
    EntryListModel *sortedModel_ = nullptr;
    EntryListView *fileG_ = nullptr;
    EntryListView *listNarabi_ = nullptr;
    QWidget *picture2_ = nullptr;
    QWidget *picture1_ = nullptr;
    QScrollBar *vScroll1_ = nullptr;
    QWidget *pictureUser_ = nullptr;
    std::array<QLabel *, 10> itemLabels_{}; // Label1_13 .. Label1_22
    QLabel *memo2Label_ = nullptr;
    std::array<QWidget *, 23> fields_{};
    std::array<QComboBox *, 2> honorific_{};
    QMenu *menuGroup_ = nullptr;
    QMenu *menuCheck_ = nullptr;
    TitledPanel *pictureN_ = nullptr;
    TitledPanel *pictureSelect_ = nullptr;
    print::ui::SettingsPanel *settingsPanel_ = nullptr;
    HoverHighlight *hover_ = nullptr;
    AfterFirstPaint *afterPaint_ = nullptr; // what the first paint does not need
    QList<QPointer<QWidget>> sidePanels_;
    QRect sidePanelArea_; // FileG where the side panels are centred
    bool sidePanelsPending_ = false;
    bool headFontsPending_ = false; // the fonts of Name1, IndexMark and Name2
    QString reservedLine9_;
    // The settings file could not be read at start-up: it is not written at exit.
    bool keepSettingsFile_ = false;
    int loadedSortKind_ = 0;
    const SortSettingsSource *sortSettings_ = nullptr;
    std::array<int, 3> closeLefts_ = {-1, -1, -1}; // CommandOp 5, 4, 28 where they last stood
};

} // namespace addressbook::ui
