#include "store/exchangefiles.h"

#include "store/recordnames.h"

namespace store {

QStringList tiv5Lines(const QString &mode, int group, const AddressRecord &record)
{
    QStringList lines{mode, QString::number(group)};
    for (int i = PostalCode; i <= Memo1; ++i) {
        QString value = record[i];
        value.replace(QLatin1Char(','), QStringLiteral("#$%&"));
        if (i == Memo1)
            lines += value.split(QStringLiteral("\r\n"));
        else
            lines.push_back(value);
    }
    lines.push_back(kTextEnd);
    lines.push_back(record.honorific1.isEmpty() ? QStringLiteral("-") : record.honorific1);
    lines.push_back(record.honorific2.isEmpty() ? QStringLiteral("-") : record.honorific2);
    return lines;
}

WriteResult WriteTiv5(const QString &exchangeFolder, const QString &mode, int group, const AddressRecord &record)
{
    // What the editor holds goes over as it can: a character code page 932 cannot hold becomes "?".
    return writeTextLines(exchangeFolder + QLatin1Char('/') + kTiv5FileName, tiv5Lines(mode, group, record),
                          Lossy::Allow);
}

QStringList tivNListLines(const QStringList &sortedList)
{
    QStringList lines;
    for (const QString &entry : sortedList)
        if (entry.startsWith(kChecked))
            lines.push_back(entry);
    return lines;
}

WriteResult WriteTivNList(const QString &exchangeFolder, const QStringList &sortedList)
{
    return writeTextLines(exchangeFolder + QLatin1Char('/') + kTivNListFileName, tivNListLines(sortedList),
                          Lossy::Allow);
}

} // namespace store
