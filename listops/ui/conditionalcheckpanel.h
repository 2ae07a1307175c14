#pragma once
// The conditional check panel PictureGSubMenu(6), "　条件チェック": the field to look in
// (ComboSearchCheck, 22 entries), the keyword (TextSearchCheck), the explanation (Label4(6)),
// "実行" (CommandSearchCheck) and the close button (CommandOp(36)). Both values stay for the
// next run.
#include "listops/marks.h"
#include "listops/ui/sidepanel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Prompter;
}

namespace listops::ui {

class ConditionalCheckPanel : public SidePanel
{
    Q_OBJECT
public:
    explicit ConditionalCheckPanel(QWidget *parent = nullptr);

    // Refills ComboSearchCheck and selects the remembered position again.
    void setItems(const QStringList &items);
    int position() const;
    QString keyword() const;

    // Menu item "条件チェック": shows the panel and puts the focus on ComboSearchCheck.
    void openPanel();

    // ConditionalCheck with the panel's field and keyword under the hourglass. TextSearchCheck
    // then shows the keyword with ideographic spaces turned into blanks; the panel hides at the
    // end of a run (it stays open after the empty-group message). The caller then shows the
    // re-read FileG (and the rebuilt sorted view) of `view` and updates the counts label.
    ConditionalOutcome runConditionalCheck(GroupView &view, platform::Prompter &prompter);

Q_SIGNALS:
    void runRequested(); // CommandSearchCheck "実行"

private:
    QComboBox *fields_;
    QLineEdit *keyword_;
    QLabel *explanation_;
    QPushButton *run_;
};

} // namespace listops::ui
