/*
 * Places a combo box's drop-down list each time it shows: as wide as the box, at most a fixed
 * height, under the box or above it. An event filter on the list's container does this. The filter
 * is parented to the box, so it lives as long as the box.
 */
#include "addressbook/ui/dropdownheight.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QScreen>

namespace addressbook::ui {

namespace {

class DropDownPlacer : public QObject
{
public:
    DropDownPlacer(QComboBox *box, int pixels) : QObject(box), box_(box), pixels_(pixels) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            place(static_cast<QWidget *>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    void place(QWidget *container)
    {
        QAbstractItemView *view = box_->view();
        // The container's height beyond the view is its frame, never taken below zero.
        int frame = container->height() - view->height();
        if (frame < 0)
            frame = 0;
        int rows = 0;
        for (int i = 0; i < box_->count(); ++i)
            rows += std::max(view->sizeHintForRow(i), 1);
        const int height = std::min(pixels_, rows + frame);
        QPoint at = box_->mapToGlobal(QPoint(0, box_->height()));
        if (QScreen *screen = box_->screen()) {
            const QRect room = screen->availableGeometry();
            // Moves above only when the list would pass the screen's bottom and still fits above
            // the box's top; otherwise it stays below.
            if (at.y() + height > room.bottom() + 1 && box_->mapToGlobal(QPoint(0, 0)).y() - height >= room.top())
                at.setY(box_->mapToGlobal(QPoint(0, 0)).y() - height);
        }
        container->setGeometry(QRect(at, QSize(box_->width(), height)));
        view->scrollTo(view->currentIndex(), QAbstractItemView::EnsureVisible);
    }

    QComboBox *box_;
    int pixels_;
};

} // namespace

void setDropDownHeight(QComboBox *box, int pixels)
{
    // The list's window is made with the view; it is what shows when the list drops down.
    QWidget *container = box->view()->parentWidget();
    if (!container)
        return;
    container->installEventFilter(new DropDownPlacer(box, pixels));
}

} // namespace addressbook::ui
