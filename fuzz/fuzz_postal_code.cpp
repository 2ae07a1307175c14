// Postal codes as the import finds them in a CSV row (and as people type them): the normalised
// code is seven digits or nothing and survives its own display form, and the built-in table's
// lookup takes any text.
#include "fuzz/fuzzinput.h"
#include "links/postal/postalcode.h"
#include "links/postal/postaltable.h"
#include "store/record.h"
#include "tool/importer.h"
#include "tool/postalfill.h"

namespace postal = links::postal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzing::textOf(data, size);
    const QString code = postal::NormalizePostalCode(text);
    if (!code.isEmpty()) {
        if (code.size() != 7)
            std::abort();
        for (QChar c : code)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                std::abort();
        if (postal::NormalizePostalCode(postal::FormatPostalCode(code)) != code)
            std::abort();
    }
    const QString digits = postal::PostalCodeDigits(text);
    if (digits.size() > 7)
        std::abort();
    (void)postal::AddressKey(text);
    const postal::PostalTable *table = postal::PostalTable::builtIn();
    if (!table)
        std::abort();
    for (const postal::PostalAddress &a : table->addressesForCode(text))
        if (a.code != code)
            std::abort();
    tool::ImportRow row;
    row.cells[store::PostalCode] = text;
    row.kind = tool::ImportRow::Kind::Record;
    if (tool::fillAddressFromPostalCode(row) && row.cells[store::Address1].isEmpty())
        std::abort();
    return 0;
}
