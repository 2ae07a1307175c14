/*
 * Gives the editor's one-line and memo fields a frame only while they have the focus, selects all
 * their text when focus arrives, and reports that focus with their field number. The one-line
 * field also reports Enter instead of handling it. The memo converts between the model's CR LF
 * line ends and the plain newlines the widget holds.
 */
#include "addressbook/ui/fieldedit.h"

#include <QKeyEvent>
#include <QTimer>

namespace addressbook::ui {

FieldEdit::FieldEdit(int field, QWidget *parent) : QLineEdit(parent), field_(field)
{
    // The object name carries the field number; for example, field 3 gives "Text1_3".
    setObjectName(QStringLiteral("Text1_") + QString::number(field));
    setFrame(false);
}

void FieldEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    setFrame(true);
    // A mouse click places the cursor after the focus arrives; select once it has.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            selectAll();
    });
    // Selecting now as well as after the timer also covers focus by keyboard, where no click moves
    // the cursor afterwards.
    selectAll();
    Q_EMIT focused(field_);
}

void FieldEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    setFrame(false);
}

void FieldEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // Enter never reaches QLineEdit, so the field itself does nothing with it.
        Q_EMIT enterPressed(field_);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

MemoEdit::MemoEdit(int field, QWidget *parent) : QPlainTextEdit(parent), field_(field)
{
    setObjectName(QStringLiteral("Text1_") + QString::number(field));
    setFrameStyle(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
}

QString MemoEdit::crLfText() const
{
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void MemoEdit::setCrLfText(const QString &text)
{
    QString shown = text;
    // Example: "a\r\nb" shows as two lines, and crLfText gives back "a\r\nb".
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(shown);
}

void MemoEdit::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            selectAll();
    });
    selectAll();
    Q_EMIT focused(field_);
}

void MemoEdit::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    setFrameStyle(QFrame::NoFrame);
}

} // namespace addressbook::ui
