// CSV file rows (code page 932 or UTF-8 text): parsed as the import does, every record row made
// into its record file lines, which the record reader takes back with the same name.
#include "fuzz/fuzzinput.h"
#include "store/record.h"
#include "store/textfile.h"
#include "tool/importer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = store::splitLines(fuzzing::textOf(data, size));
    const std::vector<tool::ImportRow> rows = tool::parseCsvLines(lines);
    for (const tool::ImportRow &row : rows) {
        if (row.kind != tool::ImportRow::Kind::Record)
            continue;
        (void)tool::fileNameOf(row.cells[store::Name1]);
        const store::AddressRecord r = store::parseRecordLines(tool::importedRecordLines(row));
        if (r[store::Name1].isEmpty())
            std::abort();
    }
    return 0;
}
