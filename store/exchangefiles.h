#pragma once
// The exchange files between the address book and the family programs, in the ExchangeFolder:
// tiv5.sys and qzTivNList.sys, written for a program started from the print menu (whole, before
// the program starts); the files family programs write back for the address book; and the one it
// writes for the calendar. All are code page 932 text; none is deleted after
// reading. The readers take only regular files of a sensible size, so a stray device, folder or
// giant file reads as missing.
#include "store/record.h"
#include "store/textfile.h"

#include <QString>
#include <optional>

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

inline const QString kHandedRecordFile = QStringLiteral("tiv5r.sys");           // an entry handed back
inline const QString kCalendarWindowFile = QStringLiteral("pSelectCW.sys");     // the second calendar's title
inline const QString kCalendarRequestFile = QStringLiteral("pSelectCWreq.sys"); // an entry to show
inline const QString kPostalAnswerFile = QStringLiteral("snpC.sys");            // postal code search result
inline const QString kCalendarSelectionFile = QStringLiteral("pSelect.sys");    // written for the calendar

// Exchange files above this size are not read at all.
inline constexpr qint64 kExchangeFileLimit = 4 * 1024 * 1024;

// The lines of an exchange file, or its first maxLines lines (the rest is not decoded); nullopt
// when it is missing, not a regular file, too large or unreadable.
std::optional<QStringList> readExchangeLines(const QString &path, qsizetype maxLines = -1);

// tiv5r.sys: line 1 not read; lines 2 to 23 fields 0 to 21 (the last the first memo line);
// further memo lines up to "[TextEnd]"; then, when the file goes on, the two honorifics ("" is
// "様", "-" none). "#$%&" in any of these lines stands for ",".
struct HandedRecord
{
    AddressRecord record; // Memo2 empty
    bool honorificsGiven = false;
};
// nullopt when the file is missing or ends before line 23.
std::optional<HandedRecord> ReadHandedRecord(const QString &path);

// Line 1 of pSelectCW.sys or pSelectCWreq.sys; nullopt when the file is missing or its first
// line is empty.
std::optional<QString> ReadFirstExchangeLine(const QString &path);

// snpC.sys: line 1 the postal code, line 2 its address (empty when the file has one line).
// nullopt when the file is missing.
struct PostalAnswer
{
    QString postalCode;
    QString address;
};
std::optional<PostalAnswer> ReadPostalAnswer(const QString &path);

// pSelect.sys: the history line, then two empty lines.
WriteResult WriteCalendarSelection(const QString &path, const QString &historyLine);

} // namespace store
