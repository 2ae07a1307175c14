#pragma once
// The bulk copy panel: which entries, into which group, and the button that runs the copy.
#include "listops/ui/groupnamepanel.h" // GroupNamePanel and connectGroupMenu, long reached through here
#include "listops/ui/sidepanel.h"

#include <functional>

class QComboBox;
class QPushButton;

namespace listops::ui {

class BulkCopyPanel : public BulkRunPanel
{
    Q_OBJECT
public:
    // snapshot gives the current group when the button is pressed; messages go through
    // prompter with caption as their title.
    BulkCopyPanel(platform::Prompter &prompter, const QString &caption, std::function<GroupSnapshot()> snapshot,
                  QWidget *parent = nullptr);

    // The menu item "他グループへ一括コピー": ComboGCopy refilled with the group names and set
    // to the current group; the option buttons keep their choice.
    void open(const QStringList &groupNames, int currentGroup);

Q_SIGNALS:
    // After a run that copied, before its closing message.
    void copied(int targetGroup);

private:
    void run();

    QComboBox *target_;
    QPushButton *run_;
};

} // namespace listops::ui
