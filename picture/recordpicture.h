#pragma once
// What the record editor asks of the record picture: show it after a load, store it after a
// write, remove it with a deleted entry, and forget it when the editor is cleared.
#include <QString>

namespace picture {

class RecordPicture
{
public:
    virtual ~RecordPicture() = default;
    // Shows the picture of the entry at recordPath in the given group; an empty path (a new,
    // unsaved entry) does nothing.
    virtual void show(const QString &recordPath, int group) = 0;
    // Writes the shown picture under the entry's picture name; nothing when the path is empty
    // or no picture is shown.
    virtual void save(const QString &recordPath, int group) = 0;
    // The same for 保存: a picture that cannot be written is told once, with the reason, and
    // stays shown, so a later save can store it. False when a picture was to be stored and was
    // not. (The automatic save runs at every keystroke and says nothing; it tries again at the
    // next one.)
    virtual bool saveTelling(const QString &recordPath, int group) = 0;
    // Deletes the file the shown picture came from and hides the picture.
    virtual void remove() = 0;
    // Hides the picture and forgets its file without touching any file.
    virtual void clear() = 0;
};

} // namespace picture
