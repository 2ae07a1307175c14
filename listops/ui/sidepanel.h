#pragma once
// The frame every side panel of the group list shares: a dark title band with the panel's
// title and a close button at its top right, the panel's own controls below. And what the
// panels whose button runs over the group's entries share.
#include "listops/groupops.h"

#include <QFrame>

#include <functional>

class QRadioButton;
class QVBoxLayout;

namespace platform {
class Prompter;
}

namespace listops::ui {

class SidePanel : public QFrame
{
    Q_OBJECT
public:
    // objectName "PictureGSubMenu_<index>", its title band "LabelVVer_<bandIndex>", the close
    // button "CommandOp_<closeIndex>" (tooltip "閉じる"; any mouse button released over it closes
    // the panel, as with every image button of the window). The panel starts hidden.
    SidePanel(int index, const QString &title, int bandIndex, int closeIndex, QWidget *parent = nullptr);

protected:
    // Where the panel puts its controls.
    QVBoxLayout *body() const { return body_; }
    // Shows the panel above its siblings.
    void present();

private:
    QVBoxLayout *body_;
};

// The overridden cursor of a long run: the hourglass while busy.
void showBusy(bool busy);

// A side panel whose button runs over the current group's entries (bulk copy, bulk delete,
// honorific change): the two option buttons that choose which entries, the current group
// taken when the button is pressed, and the messages' prompter and title.
class BulkRunPanel : public SidePanel
{
    Q_OBJECT
public:
    // Which entries a run takes: None while neither option button is chosen.
    BulkOption option() const;

Q_SIGNALS:
    // Once a run's files are done, before its closing message: the record files it wrote over or
    // deleted in the folder of `group` (BulkOutcome::replacedOrRemoved), so that whatever is tied
    // to one of them lets go.
    void recordFilesReplaced(int group, const QStringList &names);

protected:
    // snapshot gives the current group when a run starts; messages go through prompter with
    // caption as their title.
    BulkRunPanel(int index, const QString &title, int bandIndex, int closeIndex, platform::Prompter &prompter,
                 const QString &caption, std::function<GroupSnapshot()> snapshot, QWidget *parent);

    // Adds the option buttons "<name>_0" (markedOnlyText) and "<name>_1" (allText) to the body.
    void addOptionButtons(const QString &name, const QString &markedOnlyText, const QString &allText);
    GroupSnapshot snapshot() const { return snapshot_(); }
    platform::Prompter &prompter() const { return prompter_; }
    const QString &caption() const { return caption_; }
    // The hooks of a run: the hourglass while the files are handled, then recordFilesReplaced
    // (when the run replaced or deleted files) and beforeReport.
    RunHooks runHooks(std::function<void(const BulkOutcome &)> beforeReport);

private:
    platform::Prompter &prompter_;
    QString caption_;
    std::function<GroupSnapshot()> snapshot_;
    QRadioButton *markedOnly_ = nullptr;
    QRadioButton *all_ = nullptr;
};

} // namespace listops::ui
