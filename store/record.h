#pragma once
// The record file: one address entry per code page 932 text file.
#include "store/textfile.h"

#include <QString>
#include <QStringList>
#include <array>

namespace store {

enum RecordField {
    PostalCode = 0,
    Address1,
    Address2,
    Company,
    Name1,
    Name2,
    Phone1,
    Phone2,
    Mail,
    Url,
    Data1,
    Data2,
    Data3,
    Data4,
    Data5,
    Data6,
    Data7,
    Data8,
    Data9,
    Data10,
    IndexMark,
    Memo1,
    Memo2,
    RecordFieldCount
};

inline const QString kRecordHeader = QStringLiteral("WendaloomTiv_Data File Ver4.0");
inline const QString kMemo2Marker = QStringLiteral("<ﾒﾓ2>");
inline const QString kTextEnd = QStringLiteral("[TextEnd]");
inline const QString kDefaultHonorific = QStringLiteral("様");

struct AddressRecord
{
    // Memos hold their lines separated by CR LF; fields 0 to 20 are single lines.
    std::array<QString, RecordFieldCount> fields;
    QString honorific1 = kDefaultHonorific;
    QString honorific2 = kDefaultHonorific;

    QString &operator[](int i) { return fields[size_t(i)]; }
    const QString &operator[](int i) const { return fields[size_t(i)]; }
    bool operator==(const AddressRecord &) const = default;
};

// Removes every CR LF pair, then every remaining CR.
QString withoutLineBreaks(QString text);

// The file's lines for a record in the current layout (without the CR LF ends).
QStringList recordLines(const AddressRecord &record);
// The record a file's lines hold, in either layout. A file that could not be read is an
// empty list of lines.
AddressRecord parseRecordLines(const QStringList &lines);

AddressRecord ReadRecordFile(const QString &path);
WriteResult WriteRecordFile(const QString &path, const AddressRecord &record, Lossy lossy = Lossy::Refuse,
                            Flush flush = Flush::Now);
// Writes a new entry's record at path, never replacing a file: when that name was taken
// meanwhile, under the next free numbered name of name1 (CreateRecordFile). *writtenPath gets
// the path written.
WriteResult WriteNewRecordFile(const QString &path, const QString &name1, const AddressRecord &record, Lossy lossy,
                               QString *writtenPath);

// The short text shown when the user is asked about an existing entry.
QString RecordSummary(const AddressRecord &record);

} // namespace store
