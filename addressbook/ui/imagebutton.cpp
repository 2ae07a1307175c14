#include "addressbook/ui/imagebutton.h"

#include "addressbook/ui/icons.h"

#include <QPainter>

namespace addressbook::ui {

namespace {

// The light face, with the glyph drawn inside it (moved a little while the button is down).
void paintLightFace(QPainter &p, const platform::ReleaseButton &button,
                    const std::function<void(QPainter &, const QRectF &)> &paintGlyph)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    // A light face, so the picture reads on the dark title band and on the green body alike.
    const QRectF face = QRectF(button.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min(face.width(), face.height()) * 0.12;
    p.setPen(QPen(QColor(0x8a, 0x9b, 0xb0), 1));
    p.setBrush(button.isDown() ? QColor(0xd8, 0xe0, 0xea) : QColor(0xf7, 0xf9, 0xfb));
    p.drawRoundedRect(face, radius, radius);
    const qreal inset = std::max<qreal>(1.0, std::min(button.width(), button.height()) * 0.08);
    QRectF glyph = QRectF(button.rect()).adjusted(inset, inset, -inset, -inset);
    if (button.isDown())
        glyph.translate(0.5, 0.5);
    paintGlyph(p, glyph);
}

} // namespace

platform::ReleaseButton *makeImageButton(const QString &objectName, const QString &tip, QWidget *parent)
{
    auto *b = new platform::ReleaseButton(parent);
    b->setObjectName(objectName);
    b->setToolTip(tip);
    b->setText(tip);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    int index = -1;
    const QString prefix = QStringLiteral("CommandOp_");
    if (objectName.startsWith(prefix)) {
        bool ok = false;
        const int n = objectName.mid(prefix.size()).toInt(&ok);
        index = ok ? n : -1;
    }
    b->setFacePainter([index](QPainter &p, const platform::ReleaseButton &button) {
        paintLightFace(p, button, [index, &button](QPainter &p, const QRectF &glyph) {
            if (icons::hasCommandOpIcon(index)) {
                icons::paintCommandOp(p, index, glyph);
            } else {
                p.setPen(QColor(0x2b, 0x3f, 0x5c));
                p.drawText(glyph, Qt::AlignCenter, button.text());
            }
        });
    });
    return b;
}

} // namespace addressbook::ui
