#pragma once
// The postal code table shipped inside the program: Japan Post's codes with the prefecture,
// city and 町域 of each. A compact binary image (written by BuildPostalTable) read in place:
// nothing is copied when it is opened, and the folded address text that the search scans is
// built once, at the first search.
//
// Image layout, little-endian, packed:
//   "MBPOSTAL", u32 version (1), u32 prefectures, u32 cities, u32 entries, u32 pool bytes;
//   prefectures: {u8 code, u32 offset, u8 length} each;
//   cities:      {u32 code, u8 prefecture index, u32 offset, u8 length} each;
//   entries:     {u32 key, u16 city index, u32 offset, u8 length} each, sorted by key;
//   pool:        UTF-8 texts the offsets point into.
// A key is a seven-digit code, or for a block (every code of a five-digit prefix, as for the
// floors of a tall building) the prefix times 100 with the high bit set; a block sorts before
// the codes of its prefix. An entry's text is its 町域, optionally followed by a TAB and a note
// that narrows it ("１～６６３番地").
#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace links::postal {

struct PostalAddress
{
    QString code;       // seven digits
    QString prefecture; // 東京都
    QString city;       // 千代田区
    QString town;       // 千代田; empty where Japan Post names no 町域 for the code
    QString note;       // what narrows an entry without 町域, such as "１～６６３番地"

    QString address() const { return prefecture + city + town; }
    // "100-0001　東京都千代田区千代田" with the note in brackets after the address.
    QString displayText() const;
    bool operator==(const PostalAddress &) const = default;
};

class PostalTable
{
public:
    inline static constexpr char kMagic[8] = {'M', 'B', 'P', 'O', 'S', 'T', 'A', 'L'};
    inline static constexpr quint32 kVersion = 1;
    inline static constexpr quint32 kBlockFlag = 0x80000000u;

    // Opens an image; the bytes must outlive the table (a QByteArray made with fromRawData
    // over static data is fine). nullopt when the image is damaged.
    static std::unique_ptr<PostalTable> open(const QByteArray &image, QString *error = nullptr);
    // The table built into the program, opened at its first use; null only if the built-in
    // image is damaged.
    static const PostalTable *builtIn();

    int entryCount() const { return int(entryCount_); }
    int cityCount() const { return int(cityCount_); }

    // Every address of a code (any form NormalizePostalCode takes), in Japan Post's order, each
    // address text once. Empty for an unknown or malformed code.
    QList<PostalAddress> addressesForCode(const QString &code) const;

    // The code of the longest address of the table that the text begins with (the prefecture
    // may be left out, and a district name "…郡" before a town or village). Among equally long
    // matches the lowest code. Blocks take no part; nullopt when not even a city matches.
    std::optional<PostalAddress> codeForAddress(const QString &address) const;

    // Entries whose code begins with the digits typed (when the text is a partial code) or whose
    // address holds every blank-separated word of the text, in code order, at most `limit`;
    // `more` tells whether there were further matches. Blocks take no part.
    QList<PostalAddress> search(const QString &text, int limit, bool *more = nullptr) const;

private:
    PostalTable() = default;
    struct Entry
    {
        quint32 key;
        quint16 city;
        quint32 offset;
        quint8 length;
    };
    Entry entry(qsizetype i) const;
    QByteArray poolBytes(quint32 offset, quint8 length) const;
    QString poolText(quint32 offset, quint8 length) const;
    PostalAddress makeAddress(const Entry &e, quint32 code) const;
    qsizetype lowerBound(quint64 sortKey) const;
    void appendRange(quint32 key, QList<PostalAddress> &out) const;
    void buildSearchText() const;

    QByteArray image_;
    // The entries of each city: byCity_[cityStart_[c] .. cityStart_[c + 1]) in code order.
    std::vector<quint32> cityStart_;
    std::vector<quint32> byCity_;
    const char *prefs_ = nullptr;
    const char *cities_ = nullptr;
    const char *entries_ = nullptr;
    const char *pool_ = nullptr;
    quint32 prefCount_ = 0, cityCount_ = 0, entryCount_ = 0, poolSize_ = 0;

    // Built at the first search: one folded line per entry ("東京都千代田区千代田\n"), and where
    // each line starts (entry i's line begins at lineStarts_[i]).
    mutable std::once_flag searchOnce_;
    mutable QByteArray searchText_;
    mutable std::vector<quint32> lineStarts_;
};

} // namespace links::postal
