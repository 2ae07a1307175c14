// A record file of any bytes, read from disk the way the address book opens an entry and the way
// the export reads one (the older layout rewritten first): nothing may crash, and a file the
// export rewrote reads back in the current layout.
#include "fuzz/fuzzinput.h"
#include "store/record.h"
#include "store/textfile.h"
#include "tool/csvlayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    const QString path = fuzzing::writeScratch(QStringLiteral("■  entry"), bytes);
    const store::AddressRecord opened = store::ReadRecordFile(path);
    (void)store::RecordSummary(opened);

    const QByteArray rewritten = tool::rewrittenOlderLayout(bytes);
    const tool::ExportRead read = tool::readRecordForExport(path);
    if (read.ok())
        (void)tool::csvRecordLine(read.record);
    if (!rewritten.isEmpty()) {
        const QStringList lines = store::splitLines(store::decodeCp932(rewritten));
        if (lines.size() > 12 && lines[12] != store::kRecordHeader)
            std::abort();
    }
    return 0;
}
