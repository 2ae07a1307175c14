#pragma once
// The record picture without its widget: which picture is shown (the image and the file it
// came from), and the operations on it — show an entry's picture, store it, remove it, import a
// new one from a file or a drop. A widget renders this state and forwards its events here.
#include "picture/recordpicture.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

namespace platform {
class Prompter;
}

namespace picture {

// The filter of the open dialog, in the "caption|patterns" form.
QString PictureFileFilter();
// The message for a picture file that cannot be read.
QString UnreadableFileText(const QString &caption);

class PictureKeeper : public RecordPicture
{
public:
    // caption: the window caption, the title of every message and the head of the
    // unreadable-file message.
    PictureKeeper(const QString &dataRoot, platform::Prompter &prompter, const QString &caption);

    void show(const QString &recordPath, int group) override;
    void save(const QString &recordPath, int group) override;
    bool saveTelling(const QString &recordPath, int group) override;
    void remove() override;
    void clear() override;

    // Shows the picture file at path. A missing file leaves the box empty; a file that cannot
    // be read is reported and leaves the box empty as well.
    void displayFile(const QString &path);
    // Reads a source picture, cuts its centred square, scales it to the stored size and shows
    // it, not yet stored. False, with the unreadable-file message, when the source cannot be
    // read; the shown picture then stays as it was.
    bool importFile(const QString &path);
    // A file dropped on the box: imported, then stored and shown again from its stored file
    // when the editor is tied to an entry. A file that cannot be read changes nothing; a
    // picture that cannot be stored is told and stays shown.
    void dropFile(const QString &path, const QString &recordPath, int group);
    // The menu item "読込": the open dialog, then the import of the chosen file.
    void chooseAndImport();

    bool isShown() const { return shown_; }
    // The shown picture at its natural size (null when none is shown).
    const QImage &image() const { return image_; }
    // The file the shown picture came from: a stored picture file, or after an import the
    // temporary file it passed through (already deleted). Empty when none is shown.
    const QString &tag() const { return tag_; }
    // Where the shown picture sits in a box whose inside is inner pixels square.
    QRect displayRect(int inner) const;

    // The picture file of the entry at recordPath in group.
    QString pictureFileOf(const QString &recordPath, int group) const;

    // Called after every change of the shown picture or its tag.
    void setChangedCallback(std::function<void()> callback) { changed_ = std::move(callback); }

private:
    void hide();
    // Writes the shown picture as the entry's picture; a failure is told when tell is set.
    bool writePicture(const QString &recordPath, int group, bool tell);
    void warnUnreadable();
    void notify();

    QString dataRoot_;
    platform::Prompter &prompter_;
    QString caption_;
    bool shown_ = false;
    QImage image_;
    QString tag_;
    std::function<void()> changed_;
};

} // namespace picture
