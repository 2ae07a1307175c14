/*
 * Turns the four JSON master files (prefectures, cities, five-digit prefix rows, seven-digit code
 * rows) into the packed image that PostalTable::open reads. Prefectures and cities are indexed in
 * object iteration order, rows are parsed into entries keyed by code or block, the entries are
 * sorted so blocks precede the codes of their prefix, and all records are then written with their
 * texts stored once in a shared pool. zip5 rows must be read before zip7 rows, because a
 * seven-digit row starts from the last city of its prefix's row.
 */
#include "links/postal/postaltablebuilder.h"

#include "links/postal/postaltable.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace links::postal {

namespace {

// Writes the low `bytes` bytes of v, least significant first, which is the order readLe expects.
void putLe(QByteArray &out, quint64 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

struct RawEntry
{
    quint32 key;
    int city;
    QString text; // 町域, TAB and note when there is one
};

class Pool
{
public:
    // Offset and length of a text, each distinct text stored once; false when too long.
    bool add(const QString &text, quint32 &offset, quint8 &length)
    {
        const QByteArray utf8 = text.toUtf8();
        if (utf8.size() > 255)
            return false;
        // Identical texts, such as repeated 町域 or notes, share one offset in the pool.
        auto it = offsets_.constFind(utf8);
        if (it == offsets_.cend()) {
            it = offsets_.insert(utf8, quint32(bytes_.size()));
            bytes_ += utf8;
        }
        offset = *it;
        length = quint8(utf8.size());
        return true;
    }
    const QByteArray &bytes() const { return bytes_; }

private:
    QHash<QByteArray, quint32> offsets_;
    QByteArray bytes_;
};

std::optional<QJsonObject> member(const QByteArray &json, const char *name, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // Each file must be an object holding a member named like the file whose value is itself an
    // object.
    const QJsonValue v = doc.object().value(QLatin1String(name));
    if (doc.isNull() || !v.isObject()) {
        if (error)
            *error =
                QStringLiteral("%1.json: %2")
                    .arg(QLatin1String(name), doc.isNull() ? parseError.errorString() : QStringLiteral("no object"));
        return std::nullopt;
    }
    return v.toObject();
}

QJsonArray asRow(const QJsonValue &v)
{
    // A row may be a single value rather than an array; it is wrapped so it parses like an array
    // of one.
    return v.isArray() ? v.toArray() : QJsonArray{v};
}

} // namespace

QList<std::pair<QString, QString>> CleanTownName(const QString &raw)
{
    QString text = raw.trimmed();
    // This text becomes one entry with neither a 町域 nor a note.
    if (text == QStringLiteral("以下に掲載がない場合"))
        return {{QString(), QString()}};
    static const QRegularExpression nextIs(QStringLiteral("^(.*)の次に(.*)がくる場合$"));
    // Yields an entry with no 町域 and the second capture as its note, except that exactly 番地 gives
    // no note.
    if (const QRegularExpressionMatch m = nextIs.match(text); m.hasMatch()) {
        const QString what = m.captured(2);
        return {{QString(), what == QStringLiteral("番地") ? QString() : what}};
    }
    // A bracketed remark (and an opening bracket whose remark runs on to the end).
    static const QRegularExpression remark(QStringLiteral("（[^）]*(）|$)"));
    // Once remarks are removed, each name separated by 、 becomes its own entry; if nothing is
    // left, a single empty entry is returned.
    text.remove(remark);
    QList<std::pair<QString, QString>> out;
    for (const QString &part : text.split(QStringLiteral("、"))) {
        const QString town = part.trimmed();
        if (!town.isEmpty())
            out.append({town, QString()});
    }
    if (out.isEmpty())
        out.append({QString(), QString()});
    return out;
}

std::optional<PostalMasterFiles> ReadPostalMasterFiles(const QString &folder, QString *error)
{
    PostalMasterFiles files;
    // The four files are read in this order, and the first one that cannot be opened stops the
    // read with its name and error text.
    for (auto [name, target] :
         {std::pair{"pref", &files.pref}, {"city", &files.city}, {"zip5", &files.zip5}, {"zip7", &files.zip7}}) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".json"));
        if (!f.open(QIODevice::ReadOnly)) {
            if (error)
                *error = f.fileName() + QStringLiteral(": ") + f.errorString();
            return std::nullopt;
        }
        *target = f.readAll();
    }
    return files;
}

QByteArray BuildPostalTable(const PostalMasterFiles &files, QString *error)
{
    const auto prefs = member(files.pref, "pref", error);
    const auto cities = member(files.city, "city", error);
    const auto zip5 = member(files.zip5, "zip5", error);
    const auto zip7 = member(files.zip7, "zip7", error);
    // When several members fail, error holds the last failing member's message, because each call
    // overwrites it.
    if (!prefs || !cities || !zip5 || !zip7)
        return {};
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QByteArray();
    };

    // Prefectures and cities in code order; the keys are fixed-width digit texts.
    QMap<int, int> prefIndex;
    QStringList prefNames;
    QList<int> prefCodes;
    for (auto it = prefs->begin(); it != prefs->end(); ++it) {
        prefIndex.insert(it.key().toInt(), int(prefNames.size()));
        prefCodes << it.key().toInt();
        prefNames << it.value().toArray().at(0).toString();
    }
    QMap<int, int> cityIndex;
    QStringList cityNames;
    QList<int> cityCodes, cityPrefs;
    for (auto it = cities->begin(); it != cities->end(); ++it) {
        const int code = it.key().toInt();
        // A city's prefecture is its code divided by 1000: city 13101 belongs to prefecture 13.
        const auto pref = prefIndex.constFind(code / 1000);
        if (pref == prefIndex.cend())
            return fail(QStringLiteral("city %1 has no prefecture").arg(it.key()));
        cityIndex.insert(code, int(cityNames.size()));
        cityCodes << code;
        cityPrefs << *pref;
        cityNames << it.value().toArray().at(0).toString();
    }
    // These limits match the one-byte and two-byte index fields of the records.
    if (cityNames.size() > 65535 || prefNames.size() > 255)
        return fail(QStringLiteral("too many cities"));

    std::vector<RawEntry> entries;
    // A row is a run of city codes (numbers) and 町域 (texts); each 町域 belongs to the last city
    // named before it, in this row or in its prefix's row.
    auto parseRow = [&](const QJsonValue &row, quint32 key, int &city) -> bool {
        // own gathers this row's entries so that a repeat of the same city and text within the row
        // is dropped; separate rows are never compared.
        std::vector<RawEntry> own;
        for (const QJsonValue &v : asRow(row)) {
            if (v.isDouble()) {
                const auto c = cityIndex.constFind(v.toInt());
                if (c == cityIndex.cend())
                    return false;
                // city is passed by reference, so it carries over to the row's later texts and,
                // for zip5, back to the caller.
                city = *c;
            } else if (v.isString()) {
                if (city < 0)
                    return false;
                for (const auto &[town, note] : CleanTownName(v.toString())) {
                    RawEntry e{key, city, note.isEmpty() ? town : town + QLatin1Char('\t') + note};
                    const bool dup = std::any_of(own.begin(), own.end(), [&e](const RawEntry &o) {
                        return o.city == e.city && o.text == e.text;
                    });
                    if (!dup)
                        own.push_back(e);
                }
            } else {
                // Any value other than a number or a text fails the row.
                return false;
            }
        }
        // Entries join the list only after the whole row parsed; a failed row adds nothing.
        entries.insert(entries.end(), own.begin(), own.end());
        return true;
    };

    QHash<QString, int> prefixCity;
    for (auto it = zip5->begin(); it != zip5->end(); ++it) {
        if (it.key().size() != 5)
            return fail(QStringLiteral("zip5 key %1").arg(it.key()));
        int city = -1;
        // A block key is the prefix times 100 with the flag set: prefix 10000 gives flag |
        // 1000000.
        if (!parseRow(it.value(), PostalTable::kBlockFlag | (it.key().toUInt() * 100), city))
            return fail(QStringLiteral("zip5 row %1").arg(it.key()));
        prefixCity.insert(it.key(), city);
    }
    for (auto it = zip7->begin(); it != zip7->end(); ++it) {
        if (it.key().size() != 7)
            return fail(QStringLiteral("zip7 key %1").arg(it.key()));
        // A seven-digit row starts with the city its prefix row ended on, or -1 when there is
        // none, so a 町域 before any city number fails the row.
        int city = prefixCity.value(it.key().left(5), -1);
        if (!parseRow(it.value(), it.key().toUInt(), city))
            return fail(QStringLiteral("zip7 row %1").arg(it.key()));
    }
    // The stable sort orders by code, then puts the flagged block first; rows keep their input
    // order within the same key, which is the order the table returns.
    std::stable_sort(entries.begin(), entries.end(), [](const RawEntry &a, const RawEntry &b) {
        const quint32 ca = a.key & ~PostalTable::kBlockFlag, cb = b.key & ~PostalTable::kBlockFlag;
        if (ca != cb)
            return ca < cb;
        return (a.key & PostalTable::kBlockFlag) > (b.key & PostalTable::kBlockFlag);
    });

    Pool pool;
    QByteArray tables;
    quint32 off = 0;
    quint8 len = 0;
    for (qsizetype i = 0; i < prefNames.size(); ++i) {
        pool.add(prefNames[i], off, len);
        // The prefecture record starts with its code in one byte.
        putLe(tables, quint64(prefCodes[i]), 1);
        putLe(tables, off, 4);
        putLe(tables, len, 1);
    }
    for (qsizetype i = 0; i < cityNames.size(); ++i) {
        if (!pool.add(cityNames[i], off, len))
            return fail(QStringLiteral("city name too long: %1").arg(cityNames[i]));
        putLe(tables, quint64(cityCodes[i]), 4);
        putLe(tables, quint64(cityPrefs[i]), 1);
        putLe(tables, off, 4);
        putLe(tables, len, 1);
    }
    for (const RawEntry &e : entries) {
        if (!pool.add(e.text, off, len))
            return fail(QStringLiteral("町域 too long: %1").arg(e.text));
        putLe(tables, e.key, 4);
        putLe(tables, quint64(e.city), 2);
        putLe(tables, off, 4);
        putLe(tables, len, 1);
    }

    // The header is written last because the counts and pool size are only known now; tables
    // follow it, then the pool, so offsets count from the pool's start.
    QByteArray image(PostalTable::kMagic, 8);
    putLe(image, PostalTable::kVersion, 4);
    putLe(image, quint64(prefNames.size()), 4);
    putLe(image, quint64(cityNames.size()), 4);
    putLe(image, quint64(entries.size()), 4);
    putLe(image, quint64(pool.bytes().size()), 4);
    image += tables;
    image += pool.bytes();
    return image;
}

} // namespace links::postal
