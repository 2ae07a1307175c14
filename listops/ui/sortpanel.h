#pragma once
// The sort panel PictureGSubMenu(4), "　並べ替え": the sort item (ComboNarabi), the key kind
// (OptionNarabi 0 "数値" / 1 "文字列", enabled only for items above 4), "実行" and
// "並べ替え解除" (CommandNarabi 0 / 1), the two-phase progress bar (ShapeNBar 0 / 1) and the
// red note. It runs BuildSortedView itself, since the bar is its own; everything else (showing
// ListNarabi, LabelNarabi, the counts label) is the main window's.
#include "listops/sort.h"
#include "listops/ui/sidepanel.h"

#include <QColor>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace listops::ui {

// LabelInfo's colour: blue while the sorted view is on, teal (0, 128, 128) while it is off.
QColor labelInfoColor(bool sortedOn);
// LabelNarabi and ListNarabi are drawn in blue.
inline QColor sortedViewTextColor()
{
    return QColor(0, 0, 255);
}

class SortPanel : public SidePanel
{
    Q_OBJECT
public:
    explicit SortPanel(QWidget *parent = nullptr);

    // Refills ComboNarabi (the 15 sort items) and selects the remembered position again, which
    // counts as a choice: the key kind buttons follow it.
    void setItems(const QStringList &items);
    // The choice as the panel shows it, and its restoration (settings at start-up).
    SortChoice choice() const;
    void setChoice(const SortChoice &choice);
    QString itemText() const;

    // Opening the panel (button 16, menu "並べ替え"): the main window hides the other side
    // panels first; this sets the key kind buttons, shows the panel and focuses ComboNarabi.
    void openPanel();

    // BuildSortedView for the current group with the panel's choice: the hourglass shows, the
    // bar runs through its two phases and is hidden again, and the panel is hidden unless the
    // group was empty. The caller then shows ListNarabi with view.sorted, LabelNarabi with the
    // outcome's label text, draws LabelInfo blue and, unless empty, clears the editor and
    // focuses ListNarabi.
    SortOutcome buildSortedView(GroupView &view);

    // The bar: fraction of the full width W of ShapeNBar(0) that ShapeNBar(1) covers.
    void setProgress(double fraction);
    int progressWidth() const;

Q_SIGNALS:
    void buildRequested(); // CommandNarabi(0) "実行"
    void clearRequested(); // CommandNarabi(1) "並べ替え解除": ClearSortedView, then hide()

private:
    void followItem();
    void showBars(bool shown);

    QComboBox *items_;
    QRadioButton *number_;
    QRadioButton *text_;
    QPushButton *run_;
    QPushButton *clear_;
    QFrame *barBack_;
    QFrame *barFill_;
    QLabel *note_;
};

} // namespace listops::ui
