#pragma once
// The bulk delete panel: which entries, and the button that deletes them.
#include "listops/ui/groupnamepanel.h" // GroupNamePanel and connectGroupMenu, long reached through here
#include "listops/ui/sidepanel.h"

#include <functional>

class QPushButton;

namespace listops::ui {

class BulkDeletePanel : public BulkRunPanel
{
    Q_OBJECT
public:
    BulkDeletePanel(platform::Prompter &prompter, const QString &caption, std::function<GroupSnapshot()> snapshot,
                    QWidget *parent = nullptr);

    // The menu item "グループ内一括削除".
    void open();

Q_SIGNALS:
    // After a run that deleted, before its closing message: the window re-reads the list and the
    // counts, focuses FileG and rebuilds the sorted view when it is on.
    void entriesDeleted();

private:
    void run();

    QPushButton *run_;
};

} // namespace listops::ui
