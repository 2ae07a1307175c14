// A CSV file of any bytes read as the import reads it: its encoding and line ends found from the
// bytes, then line by line twice (the import checks every row before it writes any), each line
// made into a row. Both passes give the same lines, and no line holds its line end.
#include "fuzz/fuzzinput.h"
#include "store/record.h"
#include "tool/importer.h"
#include "tool/textsource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzing::writeScratch(QStringLiteral("in.csv"), fuzzing::bytesOf(data, size));
    tool::TextLineReader reader;
    if (reader.open(path) != 0)
        std::abort();
    QStringList first;
    QString line;
    while (reader.next(line)) {
        if (line.contains(QLatin1Char('\r')) || (!reader.shape().hasCr() && line.contains(QLatin1Char('\n'))))
            std::abort();
        const tool::ImportRow row = tool::csvLineRow(line);
        if (tool::rowKind(row) == tool::ImportRow::Kind::Record)
            (void)tool::fileNameOf(row.cells[store::Name1]);
        first << line;
    }
    if (!reader.rewind())
        std::abort();
    QStringList second;
    while (reader.next(line))
        second << line;
    if (first != second)
        std::abort();
    return 0;
}
