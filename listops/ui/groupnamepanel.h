#pragma once
// The group name panel, and the frame every group side panel shares: a dark title band with
// the panel's title and a close button at its top right.
#include "listops/groupops.h"

#include <QFrame>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace platform { class Prompter; }

namespace listops::ui {

class SidePanel : public QFrame
{
    Q_OBJECT
public:
    // objectName "PictureGSubMenu_<index>", its title band "LabelVVer_<bandIndex>", the close
    // button "CommandOp_<closeIndex>" (tooltip "閉じる"; any mouse button released over it closes
    // the panel, as with every image button of the window).
    SidePanel(int index, const QString &title, int bandIndex, int closeIndex, QWidget *parent = nullptr);

protected:
    QVBoxLayout *body() const { return body_; }

private:
    QVBoxLayout *body_;
};

// The overridden cursor of a long run: the hourglass while busy.
void showBusy(bool busy);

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
