#include "listops/ui/groupnamepanel.h"

#include "listops/ui/bulkcopypanel.h"
#include "listops/ui/bulkdeletepanel.h"
#include "listops/ui/honorificpanel.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace listops::ui {

namespace {

// Like the window's image buttons, it acts when any mouse button is released over it.
class CloseButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QToolButton::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton && rect().contains(event->position().toPoint()))
            Q_EMIT clicked();
    }
};

} // namespace

SidePanel::SidePanel(int index, const QString &title, int bandIndex, int closeIndex, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PictureGSubMenu_%1").arg(index));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *band = new QWidget(this);
    band->setAutoFillBackground(true);
    QPalette dark = band->palette();
    dark.setColor(QPalette::Window, QColor(0x40, 0x40, 0x48));
    dark.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(dark);
    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(4, 2, 2, 2);
    auto *titleLabel = new QLabel(title, band);
    titleLabel->setObjectName(QStringLiteral("LabelVVer_%1").arg(bandIndex));
    bandLayout->addWidget(titleLabel, 1);
    auto *close = new CloseButton(band);
    close->setObjectName(QStringLiteral("CommandOp_%1").arg(closeIndex));
    close->setText(QStringLiteral("×"));
    close->setToolTip(QStringLiteral("閉じる"));
    close->setAutoRaise(true);
    bandLayout->addWidget(close);
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    outer->addWidget(band);

    auto *content = new QWidget(this);
    body_ = new QVBoxLayout(content);
    body_->setContentsMargins(8, 6, 8, 8);
    outer->addWidget(content, 1);
    hide();
}

void showBusy(bool busy)
{
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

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
    const QString name = currentGroup >= 0 && currentGroup < groupNames.size() ? groupNames[currentGroup] : QString();
    current_->setText(name);
    typed_->setText(name);
    typed_->selectAll();
    show();
    raise();
    typed_->setFocus();
}

void GroupNamePanel::rename()
{
    if (group_ < 0)
        return;
    const RenameOutcome out = RenameGroup(names_, group_, typed_->text());
    typed_->setText(out.newName);
    names_ = out.groupNames;
    Q_EMIT groupRenamed(group_, out.newName, out.groupNames);
    hide();
}

void connectGroupMenu(QMenu *menu, const GroupMenuTargets &t)
{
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
