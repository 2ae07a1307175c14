#pragma once
// PictureUser: the square box beside the editor that shows the entry's picture (ImageUser), or
// a placeholder when the entry has none. It takes dropped files and has the context menu
// menuImage ("読込", "削除"). The work is done by PictureKeeper; this widget only renders it and
// passes on the user's actions.
#include "picture/picturekeeper.h"
#include "picture/recordpicture.h"

#include <QFrame>
#include <QString>

#include <functional>

class QLabel;
class QMenu;

namespace platform {
class Prompter;
}

namespace picture {

class PictureUser : public QFrame, public RecordPicture
{
    Q_OBJECT
public:
    // The entry the editor is tied to: its record file (empty for a new entry) and its group.
    struct CurrentEntry
    {
        QString recordPath;
        int group = 0;
    };

    PictureUser(const QString &dataRoot, platform::Prompter &prompter, const QString &caption,
                QWidget *parent = nullptr);

    // A drop stores the picture for the entry in the editor at the moment of the drop; the
    // window tells which one it is through this.
    void setCurrentEntry(std::function<CurrentEntry()> currentEntry) { currentEntry_ = std::move(currentEntry); }

    using QFrame::show;
    void show(const QString &recordPath, int group) override { keeper_.show(recordPath, group); }
    void save(const QString &recordPath, int group) override { keeper_.save(recordPath, group); }
    bool saveTelling(const QString &recordPath, int group) override { return keeper_.saveTelling(recordPath, group); }
    void remove() override { keeper_.remove(); }
    void clear() override { keeper_.clear(); }

    PictureKeeper &keeper() { return keeper_; }
    QLabel *imageUser() const { return imageUser_; }
    QMenu *menuImage() const { return menuImage_; }

    // 1455 twips square.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void popupMenu(const QPoint &globalPosition);
    void takeDroppedFile(const QString &path);

    PictureKeeper keeper_;
    std::function<CurrentEntry()> currentEntry_;
    QWidget *view_;
    QLabel *imageUser_;
    QMenu *menuImage_;
    QAction *readAction_;
    QAction *removeAction_;
};

} // namespace picture
