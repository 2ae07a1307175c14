#pragma once
// The desktop session ending: SIGTERM and SIGHUP (and the session manager's quit request) are
// taken as the user closing the program. The signal handler only writes a byte to a pipe; the
// event loop reads it and does the real work on the program's one thread.
// Qt Core only, so the logic of kolvo's runs can use it; tivr's window closing on the session's
// end (closeOnSessionEnd) is in sessionclose.h, with the widgets.
#include <functional>

namespace platform {

// The signal side: the first SIGTERM/SIGHUP calls onFirst from the event loop, a second
// one ends the process at once with status 128 + the signal. Returns false if the pipe or the
// handlers could not be set up.
bool installSessionEndSignals(std::function<void()> onFirst);

// kolvo: a SIGTERM or SIGHUP while a long run is going (a StopScope alive) only asks that run
// to stop at its next row; at any other moment the signal ends the program as it always did.
void stopRunsOnSessionEnd();
bool stopRequested();

// Marks a long run that checks stopRequested() between its steps; a request lives only as long
// as its run.
class StopScope
{
public:
    StopScope();
    ~StopScope();
    StopScope(const StopScope &) = delete;
    StopScope &operator=(const StopScope &) = delete;
};

} // namespace platform
