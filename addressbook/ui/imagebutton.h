#pragma once
// The toolbar's image buttons: they act when a mouse button (any of them) is released over the
// button, not on a plain click. Until the button pictures are set they show their tooltip text.
#include <QToolButton>

namespace addressbook::ui {

class ImageButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ImageButton(const QString &objectName, const QString &tip, QWidget *parent = nullptr);

Q_SIGNALS:
    // A mouse button was released over the button.
    void activated(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace addressbook::ui
