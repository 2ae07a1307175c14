/*
 * Builds the sort panel's controls into SidePanel's body and keeps the two key-kind buttons
 * enabled only as keyKindEnabled allows for the selected item. followItem runs on the combo's
 * signals and after every programmatic change. A run goes through buildSortedView: wait cursor,
 * bars shown, BuildSortedView fed the choice, the item text and a callback that widens the fill
 * bar, then bars hidden and the cursor restored. The run and clear buttons only emit signals for
 * the main window.
 */
#include "listops/ui/sortpanel.h"

#include "platform/placement.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace listops::ui {

namespace {

// The rule's selector is the object name, so it styles this frame alone and not its children;
// QColor::name() gives "#rrggbb", e.g. "#0000ff" for the fill.
QFrame *bar(const QString &name, const QColor &fill, QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setObjectName(name);
    f->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 2px solid white; }").arg(name, fill.name()));
    f->hide();
    return f;
}

constexpr int kBarHeight = 14; // design pixels

} // namespace

QColor labelInfoColor(bool sortedOn)
{
    return sortedOn ? QColor(0, 0, 255) : QColor(0, 128, 128);
}

SortPanel::SortPanel(QWidget *parent) : SidePanel(4, QStringLiteral("　並べ替え"), 7, 34, parent)
{
    auto *itemLabel = new QLabel(QStringLiteral("並べ替える基準とする項目"), this);
    items_ = new QComboBox(this);
    items_->setObjectName(QStringLiteral("ComboNarabi"));
    items_->setEditable(false);
    itemLabel->setBuddy(items_);
    // activated also fires when the same item is picked again; currentIndexChanged covers changes
    // made in code.
    connect(items_, &QComboBox::currentIndexChanged, this, &SortPanel::followItem);
    connect(items_, &QComboBox::activated, this, &SortPanel::followItem);

    number_ = new QRadioButton(QStringLiteral("数値"), this);
    number_->setObjectName(QStringLiteral("OptionNarabi_0"));
    number_->setChecked(true);
    number_->setEnabled(false);
    text_ = new QRadioButton(QStringLiteral("文字列"), this);
    text_->setObjectName(QStringLiteral("OptionNarabi_1"));
    text_->setEnabled(false);

    run_ = new QPushButton(QStringLiteral("実行"), this);
    run_->setObjectName(QStringLiteral("CommandNarabi_0"));
    connect(run_, &QPushButton::clicked, this, &SortPanel::buildRequested);
    clear_ = new QPushButton(QStringLiteral("並べ替え解除"), this);
    clear_->setObjectName(QStringLiteral("CommandNarabi_1"));
    connect(clear_, &QPushButton::clicked, this, &SortPanel::clearRequested);

    // The bar: the grey background at full width, the blue fill growing over it.
    auto *barArea = new QWidget(this);
    // The bars are placed by hand inside barArea, not through a layout, so showBars sets their
    // geometry.
    barArea->setFixedHeight(platform::designPixels(barArea, kBarHeight));
    barBack_ = bar(QStringLiteral("ShapeNBar_0"), QColor(224, 224, 224), barArea);
    barFill_ = bar(QStringLiteral("ShapeNBar_1"), QColor(0, 0, 255), barArea);

    note_ = new QLabel(QStringLiteral("※件数が多いと動作が遅くなることがあります"), this);
    note_->setObjectName(QStringLiteral("Label4_0"));
    note_->setStyleSheet(QStringLiteral("color: red;"));
    note_->setWordWrap(true);

    auto *kinds = new QHBoxLayout;
    kinds->addWidget(number_);
    kinds->addWidget(text_);
    kinds->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(run_);
    buttons->addWidget(clear_);
    body()->addWidget(itemLabel);
    body()->addWidget(items_);
    body()->addLayout(kinds);
    body()->addLayout(buttons);
    body()->addWidget(barArea);
    body()->addWidget(note_);
}

void SortPanel::followItem()
{
    const bool enabled = keyKindEnabled(items_->currentIndex());
    number_->setEnabled(enabled);
    text_->setEnabled(enabled);
}

void SortPanel::setItems(const QStringList &items)
{
    // An empty combo reports -1, so 0 is remembered instead. Example: index 7 with a new list of 5
    // items is bounded to 4.
    const int remembered = items_->count() == 0 ? 0 : items_->currentIndex();
    // Blocking signals keeps clear and addItems from calling followItem on passing indices; it
    // runs once at the end.
    const QSignalBlocker blocker(items_);
    items_->clear();
    items_->addItems(items);
    items_->setCurrentIndex(qBound(0, remembered, qMax(0, int(items.size()) - 1)));
    followItem();
}

SortChoice SortPanel::choice() const
{
    // qMax turns the empty combo's -1 into item 0.
    return SortChoice{qMax(0, items_->currentIndex()), text_->isChecked() ? KeyKind::Text : KeyKind::Number};
}

void SortPanel::setChoice(const SortChoice &choice)
{
    (choice.kind == KeyKind::Text ? text_ : number_)->setChecked(true);
    // An item out of range leaves the current selection as it was.
    if (choice.item >= 0 && choice.item < items_->count())
        items_->setCurrentIndex(choice.item);
    // Called directly because setCurrentIndex emits nothing when the index does not change.
    followItem();
}

QString SortPanel::itemText() const
{
    return items_->currentText();
}

void SortPanel::openPanel()
{
    followItem();
    present();
    items_->setFocus();
}

void SortPanel::showBars(bool shown)
{
    if (shown) {
        QWidget *area = barBack_->parentWidget();
        // The geometry is set on every showing because the area's width can change between runs;
        // the fill starts at zero width.
        barBack_->setGeometry(0, 0, area->width(), area->height());
        barFill_->setGeometry(0, 0, 0, area->height());
    }
    barBack_->setVisible(shown);
    barFill_->setVisible(shown);
}

void SortPanel::setProgress(double fraction)
{
    const int full = barBack_->width();
    // Example: W 200 and fraction 0.375 give 75; fractions below 0 or above 1 clamp to 0 or W.
    const int width = qBound(0, int(fraction * full), full);
    // Skipping unchanged widths avoids a forced repaint on every callback.
    if (width == barFill_->width())
        return;
    barFill_->resize(width, barFill_->height());
    if (barFill_->isVisible())
        barFill_->repaint(); // the run blocks the event loop; the bar is its only feedback
}

int SortPanel::progressWidth() const
{
    return barFill_->width();
}

SortOutcome SortPanel::buildSortedView(GroupView &view)
{
    // The cursor goes on first and off last, around the bars and the run.
    showBusy(true);
    showBars(true);
    const SortOutcome outcome =
        BuildSortedView(view, choice(), itemText(), [this](double fraction) { setProgress(fraction); });
    showBars(false);
    // An empty group leaves the panel open.
    if (!outcome.empty)
        hide();
    showBusy(false);
    return outcome;
}

} // namespace listops::ui
