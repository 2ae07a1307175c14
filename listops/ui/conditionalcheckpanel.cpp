#include "listops/ui/conditionalcheckpanel.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace listops::ui {

namespace {

// An image button acts when a mouse button is released over it, whichever button it was.
class ReleaseButton : public QToolButton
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

ConditionalCheckPanel::ConditionalCheckPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("PictureGSubMenu_6"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);

    title_ = new QLabel(QStringLiteral("　条件チェック"), this);
    title_->setObjectName(QStringLiteral("LabelVVer_9"));
    title_->setStyleSheet(QStringLiteral("background: #404040; color: white; padding: 3px;"));
    close_ = new ReleaseButton(this);
    close_->setObjectName(QStringLiteral("CommandOp_36"));
    close_->setToolTip(QStringLiteral("閉じる"));
    close_->setText(QStringLiteral("×"));
    connect(close_, &QToolButton::clicked, this, &QWidget::hide);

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
        QStringLiteral("選択した項目内にキーワードを含むデータのみを■（チェックON）、含まないデータは□（チェックOFF）にします"), this);
    explanation_->setObjectName(QStringLiteral("Label4_6"));
    explanation_->setWordWrap(true);

    run_ = new QPushButton(QStringLiteral("実行"), this);
    run_->setObjectName(QStringLiteral("CommandSearchCheck"));
    connect(run_, &QPushButton::clicked, this, &ConditionalCheckPanel::runRequested);

    auto *head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->addWidget(title_, 1);
    head->addWidget(close_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(head);
    layout->addWidget(fieldLabel);
    layout->addWidget(fields_);
    layout->addWidget(keywordLabel);
    layout->addWidget(keyword_);
    layout->addWidget(explanation_);
    layout->addWidget(run_, 0, Qt::AlignRight);
    hide();
}

void ConditionalCheckPanel::setItems(const QStringList &items)
{
    const int remembered = fields_->count() == 0 ? 0 : fields_->currentIndex();
    fields_->clear();
    fields_->addItems(items);
    fields_->setCurrentIndex(qBound(0, remembered, qMax(0, int(items.size()) - 1)));
}

int ConditionalCheckPanel::position() const
{
    return qMax(0, fields_->currentIndex());
}

QString ConditionalCheckPanel::keyword() const
{
    return keyword_->text();
}

void ConditionalCheckPanel::openPanel()
{
    show();
    raise();
    fields_->setFocus();
}

ConditionalOutcome ConditionalCheckPanel::runConditionalCheck(GroupView &view, platform::Prompter &prompter)
{
    QString keyword = keyword_->text();
    // An empty group is refused with a message before any hourglass shows.
    const bool busy = !view.fileG.isEmpty();
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const ConditionalOutcome outcome = ConditionalCheck(view, position(), keyword, prompter);
    if (!outcome.emptyGroup) {
        keyword_->setText(keyword);
        hide();
    }
    if (busy)
        QGuiApplication::restoreOverrideCursor();
    return outcome;
}

} // namespace listops::ui
