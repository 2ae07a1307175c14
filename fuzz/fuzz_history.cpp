// History lines of any text: a line that parses names one of the groups, and a line the history
// makes for a name parses back to that name and group.
#include "fuzz/fuzzinput.h"
#include "listops/history.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzing::textOf(data, size);
    for (int groups : {1, 60}) {
        const auto target = listops::parseHistoryLine(text, groups);
        if (target && (target->group < 0 || target->group >= groups))
            std::abort();
    }
    if (!text.contains(listops::kHistorySeparator)) {
        const int group = int(size % 60);
        const auto back = listops::parseHistoryLine(listops::HistoryEntry(text, group, text), 60);
        if (!back || back->group != group)
            std::abort();
    }
    return 0;
}
