// The postcard printer's settings file (atena.ini) of any bytes: read, written back and read
// again, what was read the second time writes and reads back unchanged.
#include "fuzz/fuzzinput.h"
#include "print/postcardsettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzing::writeScratch(QStringLiteral("atena.ini"), fuzzing::bytesOf(data, size));
    const print::PostcardSettings first = print::readPostcardSettings(path);
    const QString again = fuzzing::scratchFolder() + QStringLiteral("/atena-again.ini");
    // A character code page 932 cannot hold (from an undecodable byte) is written as "?".
    (void)print::writePostcardSettings(again, first);
    const print::PostcardSettings second = print::readPostcardSettings(again);
    if (!print::writePostcardSettings(again, second).ok() || print::readPostcardSettings(again) != second)
        std::abort();
    return 0;
}
