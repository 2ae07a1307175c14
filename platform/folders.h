#pragma once
// Where the programs find themselves and the user's folders on Linux.
#include <QString>

namespace platform {

// The folder of the running program's real executable (links resolved), without a trailing "/".
QString programFolder();
// The root the data folder hangs from when no qzpath.txt says otherwise: the home folder with a
// trailing "/".
QString driveRoot();
// The user's application-data folder: $XDG_CONFIG_HOME, else ~/.config.
QString applicationDataFolder();
// A private (0700) folder for the lock file and the window-signal sockets: under
// $XDG_RUNTIME_DIR, else under the temporary folder. Created when missing.
QString runtimeFolder();

} // namespace platform
