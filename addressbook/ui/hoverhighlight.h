#pragma once
// The hover highlight of the image buttons: one light yellow tint (icons::HoverTint) per
// container. A mouse move over a button lays its container's tint over it and remembers that
// tint; a move over one of the quiet areas (the window's background, the bands, the panels, the
// editor body and its fields) hides the remembered tint, and so does the release of a mouse
// button over any button, before the button acts.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

class QWidget;

namespace addressbook::icons {
class HoverTint;
}

namespace addressbook::ui {

class HoverHighlight : public QObject
{
    Q_OBJECT
public:
    explicit HoverHighlight(QObject *parent = nullptr);

    // The tint of a container, made on first use.
    icons::HoverTint *tintOf(QWidget *container);
    // A button lit by the tint of `container` (by default its parent).
    void addButton(QWidget *button, QWidget *container = nullptr);
    // A widget whose mouse moves hide the tint.
    void addQuietArea(QWidget *area);
    // A panel whose moves hide the tint over all of it: its own area and every widget inside
    // it that is not one of its buttons (labels, boxes and option buttons take the mouse's
    // moves themselves).
    void addQuietPanel(QWidget *panel);

    // Feeds a mouse move over `widget` (as the application sees it, also for widgets that do not
    // track the mouse). True when the widget is a button or a quiet area.
    bool mouseMovedOver(QWidget *widget);
    void hide();

    // The tint shown now, or null.
    icons::HoverTint *shown() const { return shown_; }
    bool isButton(const QWidget *w) const { return buttons_.contains(w); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<const QWidget *, QPointer<icons::HoverTint>> buttons_;
    QHash<const QWidget *, QPointer<icons::HoverTint>> tints_; // by container
    QSet<const QWidget *> quiet_;
    QSet<const QWidget *> quietPanels_;
    QPointer<icons::HoverTint> shown_;
};

} // namespace addressbook::ui
