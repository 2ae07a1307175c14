#pragma once
// The image buttons CommandOp(n): a light face with the button's picture, acting when a mouse
// button (any of them) is released over the button, not on a plain click. Buttons without a
// picture show their text.
#include <QToolButton>

namespace addressbook::ui {

class ImageButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ImageButton(const QString &objectName, const QString &tip, QWidget *parent = nullptr);
    // The n of "CommandOp_n", -1 for other names.
    int index() const { return index_; }

Q_SIGNALS:
    // A mouse button was released over the button.
    void activated(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int index_ = -1;
};

} // namespace addressbook::ui
