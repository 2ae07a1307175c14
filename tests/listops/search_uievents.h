#pragma once
// Mouse clicks and key presses sent straight to a widget, for the panel tests (the test program
// links Qt Widgets without Qt Test).
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace listopstest {

inline void click(QWidget *w, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF local(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

inline void key(QWidget *w, int code, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Types text one character at a time, Japanese included.
inline void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        key(w, Qt::Key_unknown, QString(c));
}

} // namespace listopstest
