#pragma once
// The shortcut boxes of the settings panel: box 0 the desktop, box 1 quick launch. With the
// family's shortcut tool in the program's folder it gets one command line; without it the
// address book writes or removes a freedesktop desktop entry itself.
#include <QString>

namespace platform {
class Desktop;
class Prompter;
} // namespace platform

namespace links {

// The shortcut tool's argument: "-" when the box is now cleared, box + 1, ",Marbello,", then
// the program's full path. ("1,Marbello,/opt/marbello/tivr", "-1,Marbello,/opt/marbello/tivr")
QString shortcutToolArgument(int box, bool ticked, const QString &programPath);

struct ShortcutFolders
{
    QString applications; // quick launch: the launcher's applications folder
    QString desktop;      // the desktop
};
// $XDG_DATA_HOME/applications (else ~/.local/share/applications) and the folder
// `xdg-user-dir DESKTOP` names (else Qt's desktop location).
ShortcutFolders userShortcutFolders();

// The desktop entry's file name and text.
QString desktopEntryFileName(); // "marbello-tivr.desktop"
QString desktopEntryText(const QString &programPath);

// Creates (ticked) or removes the desktop entry of the box. Empty on success, else why not,
// for the user.
QString applyDesktopEntry(int box, bool ticked, const QString &programPath, const ShortcutFolders &folders);

// A click of CheckSC(box).
void ShortcutBoxClicked(int box, bool ticked, const QString &programFolder, const QString &programPath,
                        platform::Desktop &desktop, platform::Prompter &prompter, const QString &caption,
                        const ShortcutFolders &folders);

} // namespace links
