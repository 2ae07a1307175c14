// Key signal texts of any bytes, decoded from code page 932 as the window decodes them: a text
// that parses names a pair that the key table takes and that reads back from its own text.
#include "fuzz/fuzzinput.h"
#include "links/keysignal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = store::decodeCp932(fuzzing::bytesOf(data, size));
    const auto key = links::parseKeySignal(text);
    if (!key)
        return 0;
    if (key->keyCode < 0 || key->shift < 0)
        std::abort();
    (void)links::keyAction(*key);
    if (links::parseKeySignal(store::decodeCp932(links::keySignalText(*key))) != key)
        std::abort();
    return 0;
}
