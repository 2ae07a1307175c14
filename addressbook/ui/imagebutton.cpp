#include "addressbook/ui/imagebutton.h"

#include <QMouseEvent>

namespace addressbook::ui {

ImageButton::ImageButton(const QString &objectName, const QString &tip, QWidget *parent) : QToolButton(parent)
{
    setObjectName(objectName);
    setToolTip(tip);
    setText(tip);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void ImageButton::mousePressEvent(QMouseEvent *event)
{
    setDown(true);
    event->accept();
}

void ImageButton::mouseReleaseEvent(QMouseEvent *event)
{
    setDown(false);
    event->accept();
    if (rect().contains(event->position().toPoint()))
        Q_EMIT activated(event->button());
}

} // namespace addressbook::ui
