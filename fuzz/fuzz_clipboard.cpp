// Clipboard text (code page 932 or UTF-8) as the paste import takes it: never more rows than
// the text has row ends.
#include "fuzz/fuzzinput.h"
#include "store/record.h"
#include "tool/importer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString text = tool::clipboardRowEnds(fuzzing::textOf(data, size));
    text.remove(QLatin1Char('"'));
    const tool::ClipboardRows parsed = tool::parseClipboardText(text);
    if (int(parsed.rows.size()) > parsed.lineEnds)
        std::abort();
    for (const tool::ImportRow &row : parsed.rows)
        if (row.kind == tool::ImportRow::Kind::Record)
            (void)store::parseRecordLines(tool::importedRecordLines(row));
    return 0;
}
