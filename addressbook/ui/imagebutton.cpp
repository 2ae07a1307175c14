#include "addressbook/ui/imagebutton.h"

#include "addressbook/ui/icons.h"

#include <QMouseEvent>
#include <QPainter>

namespace addressbook::ui {

ImageButton::ImageButton(const QString &objectName, const QString &tip, QWidget *parent) : QToolButton(parent)
{
    setObjectName(objectName);
    setToolTip(tip);
    setText(tip);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    const QString prefix = QStringLiteral("CommandOp_");
    if (objectName.startsWith(prefix)) {
        bool ok = false;
        const int n = objectName.mid(prefix.size()).toInt(&ok);
        index_ = ok ? n : -1;
    }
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

void ImageButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A light face, so the picture reads on the dark title band and on the green body alike.
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min(face.width(), face.height()) * 0.12;
    p.setPen(QPen(QColor(0x8a, 0x9b, 0xb0), 1));
    p.setBrush(isDown() ? QColor(0xd8, 0xe0, 0xea) : QColor(0xf7, 0xf9, 0xfb));
    p.drawRoundedRect(face, radius, radius);
    const qreal inset = std::max<qreal>(1.0, std::min(width(), height()) * 0.08);
    QRectF glyph = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (isDown())
        glyph.translate(0.5, 0.5);
    if (icons::hasCommandOpIcon(index_)) {
        icons::paintCommandOp(p, index_, glyph);
    } else {
        p.setPen(QColor(0x2b, 0x3f, 0x5c));
        p.drawText(glyph, Qt::AlignCenter, text());
    }
}

} // namespace addressbook::ui
