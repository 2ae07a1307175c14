#pragma once
// The image buttons of both programs' windows act when a mouse button is released over them, not
// on a plain click: tivr's toolbar and panel buttons, its settings panel's buttons, the side
// panels' close button and kolvo's picture buttons are all this one class. What differs between
// them is set on it, not subclassed:
// - which mouse buttons act (any of them in tivr, the left one in kolvo); the press of another
//   button is left to the widget behind;
// - the face: Qt's tool button face (icon or text), or a painter of the window's own;
// - whether dropped files and text are offered (kolvo's import button).
// The hover tint belongs to the window (one tint per container) and is laid over the button from
// outside; a button that tracks the mouse keeps its moves, so the window behind does not read them
// as moves over its background.
#include <QToolButton>

#include <functional>

class QMimeData;

namespace platform {

class ReleaseButton : public QToolButton
{
    Q_OBJECT
public:
    using FacePainter = std::function<void(QPainter &painter, const ReleaseButton &button)>;

    explicit ReleaseButton(QWidget *parent = nullptr);

    // Qt::AllButtons unless set.
    void setActingButtons(Qt::MouseButtons buttons) { acting_ = buttons; }
    Qt::MouseButtons actingButtons() const { return acting_; }
    // Paints the whole face in place of Qt's tool button face; isDown() tells a pressed button.
    void setFacePainter(FacePainter painter);
    // Offers dropped files and text through dropped().
    void setTakesDrops(bool takes);

Q_SIGNALS:
    // An acting mouse button was released over the button.
    void activated(Qt::MouseButton button);
    void dropped(const QMimeData *data);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    Qt::MouseButtons acting_ = Qt::AllButtons;
    FacePainter face_;
};

} // namespace platform
