#pragma once
// The honorific panel (add to and remove from the honorific list, change one honorific for the
// group's entries), and the two things the editor's honorific boxes need from this folder: the
// list put into a box, and Enter moving on from a box.
#include "listops/honorifics.h"
#include "listops/ui/groupnamepanel.h" // GroupNamePanel and connectGroupMenu, long reached through here
#include "listops/ui/sidepanel.h"

#include <QObject>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace listops::ui {

class HonorificPanel : public BulkRunPanel
{
    Q_OBJECT
public:
    // honorificList gives the list the boxes hold when a button is pressed.
    HonorificPanel(platform::Prompter &prompter, const QString &caption, std::function<GroupSnapshot()> snapshot,
                   std::function<QStringList()> honorificList, QWidget *parent = nullptr);

    // The menu item "敬称".
    void open();

Q_SIGNALS:
    // "+" or "-" changed the list: the window puts it into both honorific boxes.
    void honorificListChanged(const QStringList &list);
    // A bulk change ran (sent before its closing message): the window clears the editor; when
    // openedAny, the editor is left tied to editorPath with the boxes showing the two texts.
    void bulkChangeFinished(bool openedAny, const QString &editorPath, const QString &honorific1,
                            const QString &honorific2);

private:
    void add();
    void remove();
    void change(int which);

    std::function<QStringList()> honorificList_;
    QLineEdit *text_;
};

// Puts the list into an honorific box; the text the box shows stays as it was.
void applyHonorificList(QComboBox *box, const QStringList &list);

// Enter (Return or the keypad's Enter) in `from` moves the focus to `to` and goes no further (an
// editable box would otherwise add its text to its list). For an editable combo box the filter
// sits on its line edit too.
class EnterMovesFocus : public QObject
{
    Q_OBJECT
public:
    static EnterMovesFocus *install(QWidget *from, QWidget *to);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EnterMovesFocus(QWidget *from, QWidget *to);
    QWidget *to_;
};

} // namespace listops::ui
