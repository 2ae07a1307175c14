/*
 * Lays out the bulk copy side panel and runs BulkCopy from its button. The run uses the group
 * snapshot and option buttons of BulkRunPanel, with the group chosen in ComboGCopy as the target.
 */
#include "listops/ui/bulkcopypanel.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace listops::ui {

BulkCopyPanel::BulkCopyPanel(platform::Prompter &prompter, const QString &caption,
                             std::function<GroupSnapshot()> snapshot, QWidget *parent)
    : BulkRunPanel(1, QStringLiteral("　一括コピー"), 5, 31, prompter, caption, std::move(snapshot), parent)
{
    addOptionButtons(QStringLiteral("OptionGCopy"), QStringLiteral("■（チェックON）のみ一括コピー"),
                     QStringLiteral("すべてを一括コピー"));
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
    present();
}

void BulkCopyPanel::run()
{
    const GroupSnapshot s = snapshot();
    // The target index is read when the button is pressed and captured by the completion hook. The
    // hook hides the panel and emits copied with that same index.
    const int target = target_->currentIndex();
    const RunHooks hooks = runHooks([this, target](const BulkOutcome &) {
        hide();
        Q_EMIT copied(target);
    });
    BulkCopy({s.dataRoot, s.group, target, s.fileG, option()}, prompter(), caption(), hooks);
}

} // namespace listops::ui
