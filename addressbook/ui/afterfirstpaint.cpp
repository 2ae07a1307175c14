/*
 * Queues deferred start-up tasks and runs them from an event filter on the window: once just after
 * its first paint, on each activation, and when a widget registered by flushWhenShown shows.
 */
#include "addressbook/ui/afterfirstpaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace addressbook::ui {

AfterFirstPaint::AfterFirstPaint(QWidget &window) : QObject(&window), window_(window)
{
    window_.installEventFilter(this);
}

void AfterFirstPaint::run(std::function<void()> task)
{
    // A task runs at once only when nothing waits, so tasks still run in the order they were asked
    // for.
    if (painted_ && tasks_.empty()) {
        task();
        return;
    }
    tasks_.push_back(std::move(task));
}

void AfterFirstPaint::flush()
{
    // A task may add another: that one runs in the same round.
    while (!tasks_.empty()) {
        std::vector<std::function<void()>> now;
        // Swapping first lets a task add to tasks_ without touching the vector being walked.
        now.swap(tasks_);
        for (std::function<void()> &task : now)
            task();
    }
}

void AfterFirstPaint::flushWhenShown(QWidget *widget)
{
    if (widget && widget != &window_)
        widget->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &window_) {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // After the painted frame has gone to the window system.
            QTimer::singleShot(0, this, [this] { flush(); });
        } else if (event->type() == QEvent::WindowActivate) {
            flush();
        }
    } else if (event->type() == QEvent::Show) {
        flush();
    }
    // Returns false so every watched widget still handles the event itself.
    return false;
}

} // namespace addressbook::ui
