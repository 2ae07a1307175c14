/*
 * Keeps one tint per container, a map from each button to its container's tint, and two sets of
 * quiet widgets, and drops entries as their widgets are destroyed. mouseMovedOver moves the single
 * shown tint onto the button under the mouse. It hides the tint over a quiet area, over a quiet
 * area's viewport, or over anything inside a quiet panel. The event filter on the buttons hides it
 * on a mouse release.
 */
#include "addressbook/ui/hoverhighlight.h"

#include "addressbook/ui/icons.h"

#include <QEvent>
#include <QWidget>

namespace addressbook::ui {

HoverHighlight::HoverHighlight(QObject *parent) : QObject(parent) {}

icons::HoverTint *HoverHighlight::tintOf(QWidget *container)
{
    // operator[] adds a null entry for a new container, so the test below both finds and makes the
    // tint; a tint that has been deleted also reads as null and is made again.
    QPointer<icons::HoverTint> &tint = tints_[container];
    if (!tint) {
        tint = new icons::HoverTint(container);
        connect(container, &QObject::destroyed, this, [this, container] {
            tints_.remove(container);
            quiet_.remove(container);
        });
    }
    return tint;
}

void HoverHighlight::addButton(QWidget *button, QWidget *container)
{
    if (!button)
        return;
    if (!container)
        container = button->parentWidget();
    buttons_.insert(button, tintOf(container));
    button->installEventFilter(this);
    connect(button, &QObject::destroyed, this, [this, button] { buttons_.remove(button); });
}

void HoverHighlight::addQuietArea(QWidget *area)
{
    if (!area || quiet_.contains(area))
        return;
    quiet_.insert(area);
    connect(area, &QObject::destroyed, this, [this, area] { quiet_.remove(area); });
}

void HoverHighlight::addQuietPanel(QWidget *panel)
{
    if (!panel || quietPanels_.contains(panel))
        return;
    addQuietArea(panel);
    quietPanels_.insert(panel);
    connect(panel, &QObject::destroyed, this, [this, panel] { quietPanels_.remove(panel); });
}

bool HoverHighlight::mouseMovedOver(QWidget *widget)
{
    if (!widget)
        return false;
    if (auto it = buttons_.constFind(widget); it != buttons_.constEnd()) {
        icons::HoverTint *tint = it.value();
        // Only one tint shows at a time: moving onto a button of another container hides the
        // previous tint.
        if (shown_ && shown_ != tint)
            shown_->hide();
        if (tint) {
            tint->showOver(widget);
            shown_ = tint;
        }
        return true;
    }
    // The multi-line fields take the mouse in their viewport.
    const QWidget *area = widget;
    if (!quiet_.contains(area) && widget->parentWidget() && quiet_.contains(widget->parentWidget()) &&
        widget->objectName() == QLatin1String("qt_scrollarea_viewport"))
        area = widget->parentWidget();
    if (quiet_.contains(area)) {
        hide();
        return true;
    }
    // A quiet panel covers every widget below it, so the walk goes through all ancestors, not just
    // the parent.
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (quietPanels_.contains(w)) {
            hide();
            return true;
        }
    }
    // False leaves the move to the caller, and the shown tint stays where it is.
    return false;
}

void HoverHighlight::hide()
{
    if (shown_)
        shown_->hide();
    shown_ = nullptr;
}

bool HoverHighlight::eventFilter(QObject *watched, QEvent *event)
{
    // The release over a button hides the tint before the button acts.
    if (event->type() == QEvent::MouseButtonRelease)
        hide();
    return QObject::eventFilter(watched, event);
}

} // namespace addressbook::ui
