#include "store/exchangefiles.h"

#include "store/cp932.h"
#include "store/recordlayout.h"
#include "store/recordnames.h"
#include "store/textlines.h"
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace store {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kHandedFieldLines = 23; // line 1 and fields 0 to 21

QString unescaped(QString line)
{
    return line.replace(kCommaEscape, QStringLiteral(","));
}

} // namespace

std::optional<QStringList> readExchangeLines(const QString &path, qsizetype maxLines)
{
    // A link to a regular file is followed; a device, a pipe or a folder is not an exchange file.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kExchangeFileLimit)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Room for the size the file has now and one byte more, grown while the file grows, up to
    // one byte past the limit (not the limit's worth of memory for every small file).
    QByteArray bytes(qsizetype(info.size()) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > kExchangeFileLimit)
                return std::nullopt;
            bytes.resize(std::min(got * 2, qsizetype(kExchangeFileLimit) + 1));
        }
        const qint64 n = file.read(bytes.data() + got, bytes.size() - got);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += qsizetype(n);
    }
    bytes.truncate(got);
    // Split before decoding (no line end is ever the second byte of a pair), so a reader that
    // wants line 1 does not decode a file of thousands of lines.
    QStringList lines;
    forEachLine(QByteArrayView(bytes), [&lines, maxLines](QByteArrayView line) {
        if (maxLines >= 0 && lines.size() >= maxLines)
            return false;
        lines.append(decodeCp932(line));
        return true;
    });
    return lines;
}

std::optional<HandedRecord> ReadHandedRecord(const QString &path)
{
    const auto lines = readExchangeLines(path);
    if (!lines || lines->size() < kHandedFieldLines)
        return std::nullopt;
    HandedRecord out;
    AddressRecord &r = out.record;
    for (int i = PostalCode; i <= Memo1; ++i)
        r[i] = unescaped((*lines)[i + 1]);
    qsizetype i = kHandedFieldLines;
    for (; i < lines->size(); ++i) {
        if ((*lines)[i] == kTextEnd) {
            ++i;
            break;
        }
        r[Memo1] += kCrLf + unescaped((*lines)[i]);
    }
    if (i < lines->size()) {
        auto honorific = [](const QString &h) {
            if (h.isEmpty())
                return kDefaultHonorific;
            return h == QLatin1String("-") ? QString() : h;
        };
        r.honorific1 = honorific((*lines)[i]);
        r.honorific2 = honorific(lines->value(i + 1));
        out.honorificsGiven = true;
    }
    return out;
}

std::optional<QString> ReadFirstExchangeLine(const QString &path)
{
    const auto lines = readExchangeLines(path, 1);
    if (!lines || lines->isEmpty() || lines->first().isEmpty())
        return std::nullopt;
    return lines->first();
}

std::optional<PostalAnswer> ReadPostalAnswer(const QString &path)
{
    const auto lines = readExchangeLines(path, 2);
    if (!lines)
        return std::nullopt;
    return PostalAnswer{lines->value(0), lines->value(1)};
}

WriteResult WriteCalendarSelection(const QString &path, const QString &historyLine)
{
    // The line comes from file and group names; a character the calendar's code page cannot
    // hold goes over as "?" rather than not at all.
    return writeTextLines(path, {historyLine, QString(), QString()}, Lossy::Allow);
}

QStringList tiv5Lines(const QString &mode, int group, const AddressRecord &record)
{
    QStringList lines{mode, QString::number(group)};
    for (int i = PostalCode; i <= Memo1; ++i) {
        QString value = record[i];
        value.replace(QLatin1Char(','), kCommaEscape);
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
