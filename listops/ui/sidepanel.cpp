/*
 * Builds the frame the side panels share: an outer vertical layout holds a dark band (the title
 * label and the close button) above a content widget, and body_ is the content's layout that
 * subclasses fill. The frame starts hidden until present() shows and raises it. showBusy pushes or
 * pops Qt's application-wide override cursor. BulkRunPanel keeps the prompter, caption and
 * snapshot callback for subclasses, builds and reads the two option buttons, and wraps a run's
 * beforeReport so that recordFilesReplaced is emitted first.
 */
#include "listops/ui/sidepanel.h"

#include "platform/releasebutton.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace listops::ui {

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
    // The band's own palette is copied and only Window and WindowText change, so the dark fill
    // (painted because of autoFillBackground) and the white text stay on the band and its
    // children.
    QPalette dark = band->palette();
    dark.setColor(QPalette::Window, QColor(0x40, 0x40, 0x48));
    dark.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(dark);
    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(4, 2, 2, 2);
    auto *titleLabel = new QLabel(title, band);
    titleLabel->setObjectName(QStringLiteral("LabelVVer_%1").arg(bandIndex));
    // Stretch 1 gives the title all spare width, which pushes the close button to the right edge.
    bandLayout->addWidget(titleLabel, 1);
    // Like the window's image buttons, it acts when any mouse button is released over it.
    auto *close = new platform::ReleaseButton(band);
    close->setObjectName(QStringLiteral("CommandOp_%1").arg(closeIndex));
    close->setText(QStringLiteral("×"));
    close->setToolTip(QStringLiteral("閉じる"));
    close->setAutoRaise(true);
    bandLayout->addWidget(close);
    connect(close, &platform::ReleaseButton::activated, this, &QWidget::hide);
    // It keeps the keyboard focus a tool button takes: Space closes too.
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    outer->addWidget(band);

    auto *content = new QWidget(this);
    body_ = new QVBoxLayout(content);
    // Narrow margins: the panels are small boxes over the record list.
    body_->setContentsMargins(4, 4, 4, 6);
    // Stretch 1 gives the content every pixel of height the band does not use.
    outer->addWidget(content, 1);
    hide();
}

void SidePanel::present()
{
    show();
    raise();
}

void showBusy(bool busy)
{
    // Override cursors stack in Qt, so each showBusy(true) needs a matching showBusy(false), or
    // the hourglass stays.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

BulkRunPanel::BulkRunPanel(int index, const QString &title, int bandIndex, int closeIndex, platform::Prompter &prompter,
                           const QString &caption, std::function<GroupSnapshot()> snapshot, QWidget *parent)
    : SidePanel(index, title, bandIndex, closeIndex, parent), prompter_(prompter), caption_(caption),
      snapshot_(std::move(snapshot))
{
}

void BulkRunPanel::addOptionButtons(const QString &name, const QString &markedOnlyText, const QString &allText)
{
    // Both buttons share one parent, so Qt's auto-exclusive radio buttons allow at most one to be
    // checked; neither starts checked, which makes option() None.
    markedOnly_ = new QRadioButton(markedOnlyText, this);
    markedOnly_->setObjectName(name + QLatin1String("_0"));
    all_ = new QRadioButton(allText, this);
    all_->setObjectName(name + QLatin1String("_1"));
    body()->addWidget(markedOnly_);
    body()->addWidget(all_);
}

BulkOption BulkRunPanel::option() const
{
    // The null checks let a panel that never calls addOptionButtons report None instead of
    // dereferencing null.
    if (markedOnly_ && markedOnly_->isChecked())
        return BulkOption::MarkedOnly;
    if (all_ && all_->isChecked())
        return BulkOption::All;
    return BulkOption::None;
}

RunHooks BulkRunPanel::runHooks(std::function<void(const BulkOutcome &)> beforeReport)
{
    RunHooks hooks;
    hooks.setBusy = showBusy;
    // The caller's callback is moved into the lambda and skipped when empty, so the signal is
    // emitted whether or not a callback was given.
    hooks.beforeReport = [this, then = std::move(beforeReport)](const BulkOutcome &outcome) {
        // An empty list sends nothing, so receivers only hear about runs that actually touched
        // files.
        if (!outcome.replacedOrRemoved.isEmpty())
            Q_EMIT recordFilesReplaced(outcome.changedGroup, outcome.replacedOrRemoved);
        if (then)
            then(outcome);
    };
    return hooks;
}

} // namespace listops::ui
