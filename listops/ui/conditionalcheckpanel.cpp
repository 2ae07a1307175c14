/*
 * Builds the conditional check panel, which keeps the chosen field and keyword between runs. The
 * button only emits runRequested; runConditionalCheck does the work when called, running
 * ConditionalCheck with the panel's field and keyword under the hourglass.
 */
#include "listops/ui/conditionalcheckpanel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace listops::ui {

ConditionalCheckPanel::ConditionalCheckPanel(QWidget *parent)
    : SidePanel(6, QStringLiteral("　条件チェック"), 9, 36, parent)
{
    auto *fieldLabel = new QLabel(QStringLiteral("対象の項目"), this);
    fields_ = new QComboBox(this);
    fields_->setObjectName(QStringLiteral("ComboSearchCheck"));
    fields_->setEditable(false);
    fieldLabel->setBuddy(fields_);

    auto *keywordLabel = new QLabel(QStringLiteral("条件キーワード"), this);
    keyword_ = new QLineEdit(this);
    keyword_->setObjectName(QStringLiteral("TextSearchCheck"));
    keywordLabel->setBuddy(keyword_);

    explanation_ = new QLabel(
        QStringLiteral(
            "選択した項目内にキーワードを含むデータのみを■（チェックON）、含まないデータは□（チェックOFF）にします"),
        this);
    explanation_->setObjectName(QStringLiteral("Label4_6"));
    explanation_->setWordWrap(true);

    run_ = new QPushButton(QStringLiteral("実行"), this);
    run_->setObjectName(QStringLiteral("CommandSearchCheck"));
    connect(run_, &QPushButton::clicked, this, &ConditionalCheckPanel::runRequested);

    body()->addWidget(fieldLabel);
    body()->addWidget(fields_);
    body()->addWidget(keywordLabel);
    body()->addWidget(keyword_);
    body()->addWidget(explanation_);
    body()->addWidget(run_, 0, Qt::AlignRight);
}

void ConditionalCheckPanel::setItems(const QStringList &items)
{
    // Keeps the chosen position across refills, clamped to the new list: a remembered 21 with ten
    // items becomes 9, and an empty combo starts at 0.
    const int remembered = fields_->count() == 0 ? 0 : fields_->currentIndex();
    fields_->clear();
    fields_->addItems(items);
    fields_->setCurrentIndex(qBound(0, remembered, qMax(0, int(items.size()) - 1)));
}

int ConditionalCheckPanel::position() const
{
    // An empty combo reports -1, which is read as position 0.
    return qMax(0, fields_->currentIndex());
}

QString ConditionalCheckPanel::keyword() const
{
    return keyword_->text();
}

void ConditionalCheckPanel::openPanel()
{
    present();
    fields_->setFocus();
}

ConditionalOutcome ConditionalCheckPanel::runConditionalCheck(GroupView &view, platform::Prompter &prompter)
{
    QString keyword = keyword_->text();
    // An empty group is refused with a message before any hourglass shows.
    const bool busy = !view.fileG.isEmpty();
    if (busy)
        showBusy(true);
    const ConditionalOutcome outcome = ConditionalCheck(view, position(), keyword, prompter);
    // After the empty-group message the panel stays open and the keyword box is left alone;
    // otherwise the box gets the keyword back and the panel hides.
    if (!outcome.emptyGroup) {
        keyword_->setText(keyword);
        hide();
    }
    // busy is fixed before the run, so the hourglass is turned off exactly when it was turned on,
    // even if the run changed fileG.
    if (busy)
        showBusy(false);
    return outcome;
}

} // namespace listops::ui
