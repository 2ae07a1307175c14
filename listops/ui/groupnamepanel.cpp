/*
 * Shows the group name panel and renames a group through RenameGroup. It also wires the pop-up
 * menu "グループ" to this panel, the bulk copy, bulk delete and honorific panels, and the window's
 * sort and refresh actions.
 */
#include "listops/ui/groupnamepanel.h"

#include "listops/ui/bulkcopypanel.h"
#include "listops/ui/bulkdeletepanel.h"
#include "listops/ui/honorificpanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace listops::ui {

GroupNamePanel::GroupNamePanel(QWidget *parent) : SidePanel(3, QStringLiteral("　グループ名称"), 6, 33, parent)
{
    body()->addWidget(new QLabel(QStringLiteral("現在のグループ名称"), this));
    current_ = new QLabel(this);
    current_->setObjectName(QStringLiteral("LabelGName"));
    current_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    body()->addWidget(current_);
    body()->addWidget(new QLabel(QStringLiteral("変更するグループ名称"), this));
    typed_ = new QLineEdit(this);
    typed_->setObjectName(QStringLiteral("TextGName"));
    body()->addWidget(typed_);
    run_ = new QPushButton(QStringLiteral("変　更"), this);
    run_->setObjectName(QStringLiteral("CommandGName"));
    body()->addWidget(run_);
    connect(run_, &QPushButton::clicked, this, &GroupNamePanel::rename);
}

void GroupNamePanel::open(const QStringList &groupNames, int currentGroup)
{
    names_ = groupNames;
    group_ = currentGroup;
    // A group index outside the list shows an empty name in both boxes.
    const QString name = currentGroup >= 0 && currentGroup < groupNames.size() ? groupNames[currentGroup] : QString();
    current_->setText(name);
    typed_->setText(name);
    typed_->selectAll();
    present();
    typed_->setFocus();
}

void GroupNamePanel::rename()
{
    // group_ stays -1 until open has run, so the button does nothing before then.
    if (group_ < 0)
        return;
    const RenameOutcome out = RenameGroup(names_, group_, typed_->text());
    typed_->setText(out.newName);
    // The stored names are updated before the signal, so a later rename starts from the renamed
    // list.
    names_ = out.groupNames;
    Q_EMIT groupRenamed(group_, out.newName, out.groupNames);
    hide();
}

void connectGroupMenu(QMenu *menu, const GroupMenuTargets &t)
{
    // Menu items are found by objectName; a missing item or an empty action connects nothing, and
    // each connection uses menu as its context, so it ends with the menu.
    auto item = [menu](const char *name) { return menu->findChild<QAction *>(QString::fromLatin1(name)); };
    auto on = [&](const char *name, std::function<void()> action) {
        if (QAction *a = item(name); a && action)
            QObject::connect(a, &QAction::triggered, menu, [action = std::move(action)] { action(); });
    };
    on("mGroA_1", t.openSort);
    if (t.honorifics)
        on("mGroA_2", [p = t.honorifics] { p->open(); });
    if (t.rename)
        on("mGro_0", [t] { t.rename->open(t.groupNames(), t.currentGroup()); });
    if (t.copy)
        on("mGro_1", [t] { t.copy->open(t.groupNames(), t.currentGroup()); });
    if (t.remove)
        on("mGro_2", [p = t.remove] { p->open(); });
    on("mGro_3", t.refresh);
}

} // namespace listops::ui
