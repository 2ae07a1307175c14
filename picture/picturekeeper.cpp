#include "picture/picturekeeper.h"

#include "picture/pictureimage.h"
#include "picture/picturename.h"
#include "platform/prompter.h"
#include "store/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace picture {

QString PictureFileFilter()
{
    return QStringLiteral("ピクチャ (*.bmp;*.jpg;*.gif;*.png;*.ico)|*.bmp;*.jpg;*.gif;*.png;*.ico");
}

QString UnreadableFileText(const QString &caption)
{
    return caption + QStringLiteral(" では読み込めないファイルです");
}

PictureKeeper::PictureKeeper(const QString &dataRoot, platform::Prompter &prompter, const QString &caption)
    : dataRoot_(dataRoot), prompter_(prompter), caption_(caption)
{
}

QString PictureKeeper::pictureFileOf(const QString &recordPath, int group) const
{
    return PictureFileName(dataRoot_, group, QFileInfo(recordPath).fileName());
}

void PictureKeeper::show(const QString &recordPath, int group)
{
    // A new entry has no file yet, so it has no picture of its own either.
    if (recordPath.isEmpty())
        return;
    displayFile(pictureFileOf(recordPath, group));
}

void PictureKeeper::save(const QString &recordPath, int group)
{
    writePicture(recordPath, group, false);
}

bool PictureKeeper::saveTelling(const QString &recordPath, int group)
{
    return writePicture(recordPath, group, true);
}

bool PictureKeeper::writePicture(const QString &recordPath, int group, bool tell)
{
    if (recordPath.isEmpty() || !shown_)
        return true;
    const QString target = pictureFileOf(recordPath, group);
    // The editor stores the entry at every edit; a picture shown from this very file is
    // already stored, and writing it again could undo a newer picture put there meanwhile.
    if (tag_ == target && QFileInfo(target).isFile())
        return true;
    const QByteArray bitmap = EncodeBitmap(image_);
    if (bitmap.isEmpty())
        return true;
    QDir().mkpath(PictureFolderPath(dataRoot_));
    const store::WriteResult written = store::writeFileSafely(target, bitmap);
    if (!written.ok()) {
        // The picture stays shown with the tag it had, so the next save tries again.
        if (tell)
            prompter_.message(platform::Prompter::Icon::Warning, caption_, written.error);
        return false;
    }
    // The shown picture is now that file's, so "削除" removes the stored picture rather than
    // the temporary file of the import.
    tag_ = target;
    notify();
    return true;
}

void PictureKeeper::remove()
{
    if (!tag_.isEmpty() && QFileInfo(tag_).isFile())
        QFile::remove(tag_);
    hide();
    notify();
}

void PictureKeeper::clear()
{
    hide();
    notify();
}

void PictureKeeper::hide()
{
    shown_ = false;
    image_ = QImage();
    tag_.clear();
}

void PictureKeeper::displayFile(const QString &path)
{
    hide();
    if (!QFileInfo::exists(path)) {
        notify();
        return;
    }
    std::optional<QImage> picture = LoadPictureFile(path);
    if (picture)
        picture = OnWhite(*picture);
    if (!picture || picture->isNull()) {
        notify();
        warnUnreadable();
        return;
    }
    image_ = std::move(*picture);
    shown_ = true;
    tag_ = path;
    notify();
}

bool PictureKeeper::importFile(const QString &path)
{
    const std::optional<QImage> source = LoadImportSource(path);
    if (!source) {
        warnUnreadable();
        return false;
    }
    const QImage stored = MakeStoredPicture(*source);
    const QByteArray bitmap = EncodeBitmap(stored);
    if (bitmap.isEmpty())
        return false;

    // The new picture goes through a bitmap file, so it is shown exactly as it will be stored.
    // The temporary name is hidden and unique: two programs on one data folder never meet.
    const QString folder = PictureFolderPath(dataRoot_);
    QDir().mkpath(folder);
    QTemporaryFile temporary(folder + QLatin1String("/.~marbello-picture-XXXXXX.bmp"));
    std::optional<QImage> picture;
    QString tag;
    if (temporary.open() && temporary.write(bitmap) == bitmap.size() && temporary.flush()) {
        temporary.close();
        picture = LoadPictureFile(temporary.fileName());
        if (picture)
            tag = temporary.fileName();
        QFile::remove(temporary.fileName());
    }
    // A picture folder that cannot be written still shows the picture; storing it fails the
    // same way, which 保存 tells.
    if (!picture)
        picture = QImage::fromData(bitmap, "BMP");
    if (picture->isNull())
        return false;
    hide();
    image_ = std::move(*picture);
    shown_ = true;
    tag_ = tag;
    notify();
    return true;
}

void PictureKeeper::dropFile(const QString &path, const QString &recordPath, int group)
{
    if (!importFile(path))
        return;
    // A picture that cannot be stored is told and stays shown, as after 保存.
    if (!saveTelling(recordPath, group))
        return;
    show(recordPath, group);
}

void PictureKeeper::chooseAndImport()
{
    const QString path = prompter_.openFileName(QString(), QString(), PictureFileFilter());
    if (!path.isEmpty())
        importFile(path);
}

QRect PictureKeeper::displayRect(int inner) const
{
    return shown_ ? DisplayRect(image_.size(), inner) : QRect();
}

void PictureKeeper::warnUnreadable()
{
    prompter_.message(platform::Prompter::Icon::Warning, caption_, UnreadableFileText(caption_));
}

void PictureKeeper::notify()
{
    if (changed_)
        changed_();
}

} // namespace picture
