#pragma once
// Start-up: reading the font configuration (fontconfig's configuration files and font caches) is
// the largest single piece of a Qt window's start, and it needs nothing from Qt. It is read on a
// second thread while the application connects to the display and builds its window; Qt's own
// first font lookup then finds it read. Wait for it before the application object goes away.
#include "platform/backgroundjob.h"

namespace platform {

class FontConfigWarmUp
{
public:
    FontConfigWarmUp();

    void wait() { job_.wait(); }

private:
    BackgroundJob job_;
};

} // namespace platform
