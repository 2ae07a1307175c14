#include "platform/fontwarmup.h"

#include <fontconfig/fontconfig.h>

namespace platform {

// FcInit loads the configuration once for the process; a second caller (Qt's font database)
// either finds it loaded or, when it comes first, loads it itself.
FontConfigWarmUp::FontConfigWarmUp() : thread_([] { (void)FcInit(); }) {}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace platform
