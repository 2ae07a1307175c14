/*
 * Lays out the bulk delete side panel. Its button runs BulkDelete over the snapshot's current
 * group with the chosen option.
 */
#include "listops/ui/bulkdeletepanel.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace listops::ui {

BulkDeletePanel::BulkDeletePanel(platform::Prompter &prompter, const QString &caption,
                                 std::function<GroupSnapshot()> snapshot, QWidget *parent)
    : BulkRunPanel(2, QStringLiteral("　一括削除"), 4, 32, prompter, caption, std::move(snapshot), parent)
{
    addOptionButtons(QStringLiteral("OptionGDel"), QStringLiteral("■（チェックON）のみ一括削除"),
                     QStringLiteral("すべてを一括削除"));
    run_ = new QPushButton(QStringLiteral("実　行"), this);
    run_->setObjectName(QStringLiteral("CommandGDel"));
    body()->addWidget(run_);
    connect(run_, &QPushButton::clicked, this, &BulkDeletePanel::run);
}

void BulkDeletePanel::open()
{
    present();
}

void BulkDeletePanel::run()
{
    // The group is taken when the button is pressed; the completion hook hides the panel before
    // emitting entriesDeleted.
    const GroupSnapshot s = snapshot();
    const RunHooks hooks = runHooks([this](const BulkOutcome &) {
        hide();
        Q_EMIT entriesDeleted();
    });
    BulkDelete({s.dataRoot, s.group, s.fileG, option()}, prompter(), caption(), hooks);
}

} // namespace listops::ui
