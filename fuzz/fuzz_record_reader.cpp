// Feeds arbitrary bytes to the record reader and writes the result back: neither may crash, and
// the single-line fields of a record read from any bytes survive their own write and read.
#include "store/cp932.h"
#include "store/record.h"
#include "store/textfile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = store::decodeCp932(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const store::AddressRecord r = store::parseRecordLines(store::splitLines(text));
    const store::AddressRecord back = store::parseRecordLines(store::recordLines(r));
    for (int i = 0; i < store::Memo1; ++i)
        if (back[i] != store::withoutLineBreaks(r[i]) && !r[i].contains(QStringLiteral("#$%&")))
            std::abort();
    return 0;
}
