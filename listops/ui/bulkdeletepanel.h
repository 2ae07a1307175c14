#pragma once
// The bulk delete panel: which entries, and the button that deletes them.
#include "listops/ui/groupnamepanel.h"

#include <functional>

class QPushButton;
class QRadioButton;

namespace listops::ui {

class BulkDeletePanel : public SidePanel
{
    Q_OBJECT
public:
    BulkDeletePanel(platform::Prompter &prompter, const QString &caption, std::function<GroupSnapshot()> snapshot,
                    QWidget *parent = nullptr);

    // The menu item "グループ内一括削除".
    void open();

    BulkOption option() const;

Q_SIGNALS:
    // After a run that deleted, before its closing message: the window re-reads the list and the
    // counts, focuses FileG and rebuilds the sorted view when it is on.
    void entriesDeleted();

private:
    void run();

    platform::Prompter &prompter_;
    QString caption_;
    std::function<GroupSnapshot()> snapshot_;
    QRadioButton *markedOnly_;
    QRadioButton *all_;
    QPushButton *run_;
};

} // namespace listops::ui
