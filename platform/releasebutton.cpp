/*
 * Turns QToolButton into a button that acts on release. A press of an acting button only pushes it
 * down, and a release of one inside its rectangle emits activated. Painting goes to face_ when one
 * is set, and drops of URLs or text are passed on through dropped.
 */
#include "platform/releasebutton.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

ReleaseButton::ReleaseButton(QWidget *parent) : QToolButton(parent) {}

void ReleaseButton::setFacePainter(FacePainter painter)
{
    face_ = std::move(painter);
    update();
}

void ReleaseButton::setTakesDrops(bool takes)
{
    setAcceptDrops(takes);
}

void ReleaseButton::mousePressEvent(QMouseEvent *event)
{
    // QToolButton would take the left button only, and act on a click.
    if (!(acting_ & event->button())) {
        event->ignore();
        return;
    }
    setDown(true);
    event->accept();
}

void ReleaseButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!(acting_ & event->button())) {
        event->ignore();
        return;
    }
    setDown(false);
    event->accept();
    // A release outside the rectangle lifts the button without acting, so dragging off cancels the
    // press.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT activated(event->button());
}

void ReleaseButton::mouseMoveEvent(QMouseEvent *event)
{
    if (hasMouseTracking()) {
        event->accept();
        return;
    }
    QToolButton::mouseMoveEvent(event);
}

void ReleaseButton::paintEvent(QPaintEvent *event)
{
    if (!face_) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter p(this);
    face_(p, *this);
}

void ReleaseButton::dragEnterEvent(QDragEnterEvent *event)
{
    // Anything without URLs or text is left unaccepted, so dropEvent never sees it.
    if (event->mimeData()->hasUrls() || event->mimeData()->hasText())
        event->acceptProposedAction();
}

void ReleaseButton::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    Q_EMIT dropped(event->mimeData());
}

} // namespace platform
