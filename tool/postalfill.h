#pragma once
// The import's option to fill in addresses: a row with a postal code and no address takes the
// address of its code from the postal code table built into the program.
#include <QString>

namespace tool {

struct ImportRow;

// Fills Address1 of a row that has a postal code and an empty Address1. A code with several
// 町域 gives their shared prefecture and city (a batch cannot ask which one). True when the row
// was filled.
bool fillAddressFromPostalCode(ImportRow &row);

// The line the import's result message gains: "郵便番号から住所を入力：N件".
QString postalFilledText(int filled);

} // namespace tool
