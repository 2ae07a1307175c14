#pragma once
// The group name panel, and the wiring of the window's pop-up menu "グループ" to the group
// side panels.
#include "listops/groupops.h"
#include "listops/ui/sidepanel.h"

#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class Prompter;
}

namespace listops::ui {

class GroupNamePanel : public SidePanel
{
    Q_OBJECT
public:
    explicit GroupNamePanel(QWidget *parent = nullptr);

    // The menu item "グループ名称変更": both boxes show the current name, the typed name is
    // selected, the panel shows and the box takes the focus.
    void open(const QStringList &groupNames, int currentGroup);

Q_SIGNALS:
    // The button "変　更": the window replaces ComboG's entry at `group` by `newName` (the
    // whole list is `groupNames`) and selects the group again. The panel hides itself after.
    void groupRenamed(int group, const QString &newName, const QStringList &groupNames);

private:
    void rename();

    QLabel *current_;
    QLineEdit *typed_;
    QPushButton *run_;
    QStringList names_;
    int group_ = -1;
};

class BulkCopyPanel;
class BulkDeletePanel;
class HonorificPanel;

struct GroupMenuTargets
{
    GroupNamePanel *rename = nullptr;
    BulkCopyPanel *copy = nullptr;
    BulkDeletePanel *remove = nullptr;
    HonorificPanel *honorifics = nullptr;
    std::function<QStringList()> groupNames; // ComboG's entries
    std::function<int()> currentGroup;       // ComboG's selected position
    std::function<void()> openSort;          // the sort panel
    std::function<void()> refresh;           // RefreshList: re-read, counts, focus FileG, re-sort
};

// Connects the items of the window's pop-up menu "グループ" (found by their objectNames mGroA_1,
// mGroA_2, mGro_0 to mGro_3) to the panels and the window's own actions.
void connectGroupMenu(QMenu *menu, const GroupMenuTargets &targets);

} // namespace listops::ui
