#include "listops/ui/bulkcopypanel.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace listops::ui {

BulkCopyPanel::BulkCopyPanel(platform::Prompter &prompter, const QString &caption,
                             std::function<GroupSnapshot()> snapshot, QWidget *parent)
    : SidePanel(1, QStringLiteral("　一括コピー"), 5, 31, parent), prompter_(prompter), caption_(caption),
      snapshot_(std::move(snapshot))
{
    markedOnly_ = new QRadioButton(QStringLiteral("■（チェックON）のみ一括コピー"), this);
    markedOnly_->setObjectName(QStringLiteral("OptionGCopy_0"));
    all_ = new QRadioButton(QStringLiteral("すべてを一括コピー"), this);
    all_->setObjectName(QStringLiteral("OptionGCopy_1"));
    body()->addWidget(markedOnly_);
    body()->addWidget(all_);
    body()->addWidget(new QLabel(QStringLiteral("コピー先"), this));
    target_ = new QComboBox(this);
    target_->setObjectName(QStringLiteral("ComboGCopy"));
    target_->setEditable(false);
    body()->addWidget(target_);
    run_ = new QPushButton(QStringLiteral("実　行"), this);
    run_->setObjectName(QStringLiteral("CommandGCopy"));
    body()->addWidget(run_);
    connect(run_, &QPushButton::clicked, this, &BulkCopyPanel::run);
}

void BulkCopyPanel::open(const QStringList &groupNames, int currentGroup)
{
    target_->clear();
    target_->addItems(groupNames);
    target_->setCurrentIndex(currentGroup);
    show();
    raise();
}

BulkOption BulkCopyPanel::option() const
{
    if (markedOnly_->isChecked())
        return BulkOption::MarkedOnly;
    if (all_->isChecked())
        return BulkOption::All;
    return BulkOption::None;
}

void BulkCopyPanel::run()
{
    const GroupSnapshot s = snapshot_();
    const int target = target_->currentIndex();
    RunHooks hooks;
    hooks.setBusy = showBusy;
    hooks.beforeReport = [this, target](const BulkOutcome &) {
        hide();
        Q_EMIT copied(target);
    };
    BulkCopy({s.dataRoot, s.group, target, s.fileG, option()}, prompter_, caption_, hooks);
}

} // namespace listops::ui
