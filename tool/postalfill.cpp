/*
 * Fills an import row's empty Address1 from the postal table built into the program, and formats
 * the line the import's result message gains for the count of filled rows.
 */
#include "tool/postalfill.h"

#include "links/postal/postaltable.h"
#include "store/record.h"
#include "tool/importer.h"

namespace tool {

bool fillAddressFromPostalCode(ImportRow &row)
{
    // Only a row with a code and a blank address is changed (whitespace counts as blank), so an
    // address already given is never overwritten.
    if (row.cells[store::PostalCode].trimmed().isEmpty() || !row.cells[store::Address1].trimmed().isEmpty())
        return false;
    const links::postal::PostalTable *table = links::postal::PostalTable::builtIn();
    if (!table)
        return false;
    const QList<links::postal::PostalAddress> found = table->addressesForCode(row.cells[store::PostalCode]);
    if (found.isEmpty())
        return false;
    QString address = found.front().address();
    // Every match must share the first one's prefecture and city or the row stays unfilled; when
    // the full addresses differ, for example two 町域 of one city, only prefecture plus city is
    // written.
    for (const links::postal::PostalAddress &a : found) {
        if (a.prefecture + a.city != found.front().prefecture + found.front().city)
            return false;
        if (a.address() != address)
            address = a.prefecture + a.city;
    }
    row.cells[store::Address1] = address;
    return true;
}

QString postalFilledText(int filled)
{
    return QStringLiteral("郵便番号から住所を入力：%1件").arg(filled);
}

} // namespace tool
