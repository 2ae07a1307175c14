#include "platform/fontwarmup.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace platform {

// FcInit loads the configuration once for the process; a second caller (Qt's font database)
// either finds it loaded or, when it comes first, loads it itself. Where no thread can be
// started, Qt loads it as it always would.
FontConfigWarmUp::FontConfigWarmUp()
{
    try {
        thread_ = std::thread([] { (void)FcInit(); });
    } catch (const std::system_error &) {
    }
}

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
