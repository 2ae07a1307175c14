#include "platform/fontwarmup.h"

#include <fontconfig/fontconfig.h>

namespace platform {

// FcInit loads the configuration once for the process; a second caller (Qt's font database)
// either finds it loaded or, when it comes first, loads it itself. Where no thread can be
// started, Qt loads it as it always would.
FontConfigWarmUp::FontConfigWarmUp()
{
    (void)job_.start([] { (void)FcInit(); });
}

} // namespace platform
