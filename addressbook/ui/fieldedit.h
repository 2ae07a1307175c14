#pragma once
// The editor's text boxes: flat while idle, a sunken border and all text selected while they
// have the focus; Enter reports itself so the window can move the focus along its path.
#include <QLineEdit>
#include <QPlainTextEdit>

namespace addressbook::ui {

class FieldEdit : public QLineEdit
{
    Q_OBJECT
public:
    FieldEdit(int field, QWidget *parent);
    int field() const { return field_; }

Q_SIGNALS:
    void focused(int field);
    void enterPressed(int field);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int field_;
};

// The memos: several lines with both scroll bars; Enter makes a new line. The text of the
// model uses CR LF between lines.
class MemoEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    MemoEdit(int field, QWidget *parent);
    int field() const { return field_; }
    QString crLfText() const;
    void setCrLfText(const QString &text);

Q_SIGNALS:
    void focused(int field);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int field_;
};

} // namespace addressbook::ui
