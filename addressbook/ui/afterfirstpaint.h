#pragma once
// Work that start-up leaves for later: what the window's first picture does not need (the size
// of a hidden measuring label, the arrangement of panels that open later) runs once the window
// has painted for the first time, so the window appears sooner. A task asked for after that
// runs at once; flush() runs the waiting tasks at once for a caller that needs them now. The
// waiting tasks also run as soon as the window becomes active (from then on the user can reach
// everything) or a widget named by flushWhenShown() is about to show.
#include <QObject>

#include <functional>
#include <vector>

class QWidget;

namespace addressbook::ui {

class AfterFirstPaint : public QObject
{
public:
    explicit AfterFirstPaint(QWidget &window);

    void run(std::function<void()> task);
    void flush();
    // Runs the waiting tasks when `widget` is about to show (a panel that opens before they ran).
    void flushWhenShown(QWidget *widget);
    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &window_;
    std::vector<std::function<void()>> tasks_;
    bool painted_ = false;
};

} // namespace addressbook::ui
