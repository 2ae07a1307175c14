#pragma once
// The exchange files the address book hands to the family programs when printing: tiv5.sys with
// the editor's entry and the hand-off mode, and qzTivNList.sys with the marked entries of the
// sorted view. Both are written whole, before the reader is started, and never deleted.
#include "store/record.h"
#include "store/textfile.h"

namespace store {

inline const QString kTiv5FileName = QStringLiteral("tiv5.sys");
inline const QString kTivNListFileName = QStringLiteral("qzTivNList.sys");

// The lines of tiv5.sys: the mode ("0", "1" or "2"), the group number, PostalCode to Memo1 with
// every "," as "#$%&" (Memo1 with its own line breaks, so it may take several lines),
// "[TextEnd]", then the two honorifics ("-" when empty). Memo2 is not handed over.
QStringList tiv5Lines(const QString &mode, int group, const AddressRecord &record);
WriteResult WriteTiv5(const QString &exchangeFolder, const QString &mode, int group, const AddressRecord &record);

// qzTivNList.sys: every entry of the sorted list that begins with "■", in its order.
QStringList tivNListLines(const QStringList &sortedList);
WriteResult WriteTivNList(const QString &exchangeFolder, const QStringList &sortedList);

} // namespace store
