#pragma once
// One copy of the address book per user. The lock and the window-signal socket both follow
// the window caption, so a second start finds the first one by the same title.
#include <QStringList>

#include <memory>

namespace platform {
class SingleInstance;
}

namespace addressbook {

// The lock of the only running copy, or null when another copy runs: then a start with "vapp5"
// has handed its entry over to that copy (Shift+F12, as the family's programs signal it), and
// the caller ends at once, showing nothing.
std::unique_ptr<platform::SingleInstance> claimSingleCopy(const QStringList &arguments);

// How long a second copy tries to reach a first copy that is still starting up.
inline constexpr int kHandOverWaitMs = 5000;

} // namespace addressbook
