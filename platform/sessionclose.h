#pragma once
// tivr's window and the desktop session ending (the signal side is sessionend.h).
class QWidget;

namespace platform {

// A SIGTERM, a SIGHUP or the session manager's request closes `window` exactly as the user's
// close does (its close event saves what a close saves). A second SIGTERM or SIGHUP while that
// close runs ends the program at once. Call once, after the window is shown.
void closeOnSessionEnd(QWidget &window);

} // namespace platform
