#include "listops/ui/bulkdeletepanel.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace listops::ui {

BulkDeletePanel::BulkDeletePanel(platform::Prompter &prompter, const QString &caption,
                                 std::function<GroupSnapshot()> snapshot, QWidget *parent)
    : SidePanel(2, QStringLiteral("　一括削除"), 4, 32, parent), prompter_(prompter), caption_(caption),
      snapshot_(std::move(snapshot))
{
    markedOnly_ = new QRadioButton(QStringLiteral("■（チェックON）のみ一括削除"), this);
    markedOnly_->setObjectName(QStringLiteral("OptionGDel_0"));
    all_ = new QRadioButton(QStringLiteral("すべてを一括削除"), this);
    all_->setObjectName(QStringLiteral("OptionGDel_1"));
    body()->addWidget(markedOnly_);
    body()->addWidget(all_);
    run_ = new QPushButton(QStringLiteral("実　行"), this);
    run_->setObjectName(QStringLiteral("CommandGDel"));
    body()->addWidget(run_);
    connect(run_, &QPushButton::clicked, this, &BulkDeletePanel::run);
}

void BulkDeletePanel::open()
{
    show();
    raise();
}

BulkOption BulkDeletePanel::option() const
{
    if (markedOnly_->isChecked())
        return BulkOption::MarkedOnly;
    if (all_->isChecked())
        return BulkOption::All;
    return BulkOption::None;
}

void BulkDeletePanel::run()
{
    const GroupSnapshot s = snapshot_();
    RunHooks hooks;
    hooks.setBusy = showBusy;
    hooks.beforeReport = [this](const BulkOutcome &) {
        hide();
        Q_EMIT entriesDeleted();
    };
    BulkDelete({s.dataRoot, s.group, s.fileG, option()}, prompter_, caption_, hooks);
}

} // namespace listops::ui
