/*
 * Looks addresses up as the user types: each change of the search box reruns the search, which
 * rebuilds results_ and the list row for row, so a list row number also indexes results_. Enter in
 * the box, or activating a list item, turns a row into the picked signal. The event filter lets Up
 * and Down move the list selection while the focus stays in the box.
 */
#include "addressbook/ui/postalsearchpanel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace addressbook::ui {

PostalSearchPanel::PostalSearchPanel(const links::postal::PostalTable *table, QWidget *parent)
    : SidePanel(7, QStringLiteral("　郵便番号検索"), 10, 37, parent), table_(table)
{
    body()->addWidget(new QLabel(QStringLiteral("住所の一部または郵便番号"), this));
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("TextPostalSearch"));
    body()->addWidget(text_);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListPostalSearch"));
    list_->setUniformItemSizes(true);
    body()->addWidget(list_, 1);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("LabelPostalSearch"));
    body()->addWidget(count_);
    body()->addWidget(new QLabel(QStringLiteral("ダブルクリックまたはEnterで入力します"), this));

    connect(text_, &QLineEdit::textChanged, this, &PostalSearchPanel::runSearch);
    // With no current row, currentRow is -1 and Enter picks row 0; pickRow then ignores it if the
    // list is empty.
    connect(text_, &QLineEdit::returnPressed, this, [this] { pickRow(std::max(0, list_->currentRow())); });
    connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { pickRow(list_->row(item)); });
    // Up and Down in the search box move through the list, so the hands stay on the keyboard.
    text_->installEventFilter(this);
}

void PostalSearchPanel::open(const QString &text)
{
    const bool same = text_->text() == text;
    text_->setText(text);
    // setText emits textChanged only when the text changes, so the search is run here when the
    // text is the same.
    if (same)
        runSearch();
    text_->selectAll();
    present();
    text_->setFocus();
}

void PostalSearchPanel::runSearch()
{
    list_->clear();
    results_.clear();
    bool more = false;
    // When no table was given and no built-in one exists, the list stays empty.
    const links::postal::PostalTable *table = table_ ? table_ : links::postal::PostalTable::builtIn();
    if (table && !text_->text().trimmed().isEmpty())
        results_ = table->search(text_->text(), kLimit, &more);
    for (const links::postal::PostalAddress &a : std::as_const(results_))
        list_->addItem(a.displayText());
    if (!results_.isEmpty())
        list_->setCurrentRow(0);
    // Blank or whitespace-only text clears the count. With more matches than kLimit, both %1 take
    // kLimit, so the label names 200 twice.
    if (text_->text().trimmed().isEmpty())
        count_->clear();
    else if (more)
        count_->setText(QStringLiteral("%1件以上あります（先頭の%1件）").arg(kLimit));
    else
        count_->setText(QStringLiteral("%1件").arg(results_.size()));
}

void PostalSearchPanel::pickRow(int row)
{
    if (row < 0 || row >= results_.size())
        return;
    Q_EMIT picked(results_[row]);
}

bool PostalSearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == text_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && list_->count() > 0) {
            // The new row is clamped to the list: Up on row 0 stays on 0, and Down with no current
            // row (-1) goes to 0. Returning true keeps the key from the line edit.
            const int row = std::clamp(list_->currentRow() + (key == Qt::Key_Down ? 1 : -1), 0, list_->count() - 1);
            list_->setCurrentRow(row);
            return true;
        }
    }
    return SidePanel::eventFilter(watched, event);
}

} // namespace addressbook::ui
