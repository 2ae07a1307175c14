/*
 * Provides the honorific side panel, which adds the typed honorific to the shared list or removes
 * it, and runs ChangeHonorifics on name 1 or name 2 over the current group. Two helpers sit beside
 * it: applyHonorificList refills a combo without firing its signals, and EnterMovesFocus makes
 * Return or Enter in one widget move the focus to another.
 */
#include "listops/ui/honorificpanel.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace listops::ui {

HonorificPanel::HonorificPanel(platform::Prompter &prompter, const QString &caption,
                               std::function<GroupSnapshot()> snapshot, std::function<QStringList()> honorificList,
                               QWidget *parent)
    : BulkRunPanel(5, QStringLiteral("　敬称"), 8, 35, prompter, caption, std::move(snapshot), parent),
      honorificList_(std::move(honorificList))
{
    auto *row = new QGridLayout;
    row->addWidget(new QLabel(QStringLiteral("敬称"), this), 0, 0);
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("TextKEISYOUop"));
    row->addWidget(text_, 0, 1);
    auto *plus = new QPushButton(QStringLiteral("+"), this);
    plus->setObjectName(QStringLiteral("CommandKEISYOUop_8"));
    plus->setToolTip(QStringLiteral("この敬称を敬称コンボボックスに追加します"));
    row->addWidget(plus, 0, 2);
    auto *minus = new QPushButton(QStringLiteral("-"), this);
    minus->setObjectName(QStringLiteral("CommandKEISYOUop_9"));
    row->addWidget(minus, 0, 3);
    // "+" and "-" are small square buttons beside the box.
    for (QPushButton *b : {plus, minus})
        b->setFixedWidth(b->fontMetrics().height() + 10);
    body()->addLayout(row);

    addOptionButtons(QStringLiteral("OptionKEISYOUop"), QStringLiteral("■（チェックON）のみ一括変更"),
                     QStringLiteral("すべてを一括変更"));
    auto *change1 = new QPushButton(QStringLiteral("氏名1の敬称を変更"), this);
    change1->setObjectName(QStringLiteral("CommandKEISYOUop_1"));
    auto *change2 = new QPushButton(QStringLiteral("氏名2の敬称を変更"), this);
    change2->setObjectName(QStringLiteral("CommandKEISYOUop_2"));
    body()->addWidget(change1);
    body()->addWidget(change2);

    connect(plus, &QPushButton::clicked, this, &HonorificPanel::add);
    connect(minus, &QPushButton::clicked, this, &HonorificPanel::remove);
    connect(change1, &QPushButton::clicked, this, [this] { change(1); });
    connect(change2, &QPushButton::clicked, this, [this] { change(2); });
}

void HonorificPanel::open()
{
    present();
}

void HonorificPanel::add()
{
    // The list is fetched fresh from honorificList_ on each press and reported through
    // honorificListChanged only when AddHonorific returns true; otherwise the edited copy is
    // dropped.
    QStringList list = honorificList_();
    if (AddHonorific(list, text_->text(), prompter(), caption()))
        Q_EMIT honorificListChanged(list);
}

void HonorificPanel::remove()
{
    QStringList list = honorificList_();
    if (RemoveHonorific(list, text_->text(), prompter(), caption()))
        Q_EMIT honorificListChanged(list);
}

void HonorificPanel::change(int which)
{
    const GroupSnapshot s = snapshot();
    // The static_cast relies on ChangeHonorifics handing its hook a HonorificChangeOutcome. The
    // signal carries whether any entry was opened, plus the editor's path and honorifics, and it
    // is emitted before the panel hides.
    const RunHooks hooks = runHooks([this](const BulkOutcome &outcome) {
        const auto &o = static_cast<const HonorificChangeOutcome &>(outcome);
        Q_EMIT bulkChangeFinished(o.openedAny, o.editorPath, o.editorHonorific1, o.editorHonorific2);
        hide();
    });
    ChangeHonorifics({s.dataRoot, s.group, s.fileG, option(), which, text_->text()}, prompter(), caption(), hooks);
}

void applyHonorificList(QComboBox *box, const QStringList &list)
{
    // The shown text is saved first and, for an editable box, put back after the refill. The
    // signal blocker keeps clear and addItems from firing the box's signals while it lives.
    const QString shown = box->currentText();
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(list);
    if (box->isEditable())
        box->setEditText(shown);
}

EnterMovesFocus::EnterMovesFocus(QWidget *from, QWidget *to) : QObject(from), to_(to) {}

EnterMovesFocus *EnterMovesFocus::install(QWidget *from, QWidget *to)
{
    // The filter is parented to from, so it is deleted with it. An editable combo also gets the
    // filter on its line edit, which is where key presses land.
    auto *filter = new EnterMovesFocus(from, to);
    from->installEventFilter(filter);
    if (auto *box = qobject_cast<QComboBox *>(from); box && box->lineEdit())
        box->lineEdit()->installEventFilter(filter);
    return filter;
}

bool EnterMovesFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and Enter are consumed after the focus moves, so from never sees them; every
        // other event goes to the base filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            to_->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace listops::ui
