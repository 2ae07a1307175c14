#include "store/recordnames.h"

#include "store/datafolder.h"
#include "store/textfile.h"
#include "store/textforms.h"

#include <QFile>
#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace store {

QString MakeSafeName(const QString &text)
{
    static const QString forbidden = QStringLiteral("\\/:,;*?<>|\"");
    QString out = text;
    const bool hasForbidden = std::any_of(out.cbegin(), out.cend(), [](QChar c) { return forbidden.contains(c); });
    if (hasForbidden)
        out = toFullWidth(out);
    out.replace(QLatin1Char('\\'), QChar(0xFFE5));
    return out;
}

QString namePart(const QString &fileName)
{
    return fileName.mid(3);
}

bool nameMatches(const QString &fileName, const QString &name1)
{
    return QStringView(fileName).mid(3).startsWith(name1, Qt::CaseSensitive);
}

int nextDuplicateNumber(const QString &fileName)
{
    const QStringView last = QStringView(fileName).right(4);
    int value = 0;
    for (const QChar c : last) {
        if (c == QLatin1Char(' '))
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value + 1;
}

QStringList matchingFileNames(const QString &name1, const QStringList &fileNames)
{
    QStringList out;
    for (const QString &f : fileNames)
        if (nameMatches(f, name1))
            out.append(f);
    return out;
}

QString NewRecordFileName(const QString &name1, const QStringList &fileNames, const QString &acceptedExisting)
{
    if (!acceptedExisting.isEmpty())
        return acceptedExisting;
    const QString plain = QString(kChecked) + kNameGap + name1;
    const QStringList matches = matchingFileNames(name1, fileNames);
    if (matches.isEmpty())
        return plain;
    // Names already taken under either mark: a numbered name that clashes with one of them
    // would overwrite an entry the user just declined to replace.
    QSet<QString> taken;
    for (const QString &f : fileNames)
        taken.insert(f.mid(1));
    for (int n = nextDuplicateNumber(matches.last());; ++n) {
        const QString candidate = numberedFileName(name1, n);
        if (!taken.contains(candidate.mid(1)))
            return candidate;
    }
}

QString numberedFileName(const QString &name1, int n)
{
    const QString number = QString::number(n);
    return QString(kChecked) + kNameGap + name1 + QString(qMax(0, 4 - int(number.size())), QLatin1Char(' ')) + number;
}

QString fittedNamePart(const QString &name, int maxBytes)
{
    if (name.size() * 3 <= maxBytes || QFile::encodeName(name).size() <= maxBytes)
        return name;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    qsizetype fits = 0;
    qsizetype bytes = 0;
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        bytes += QStringView(name).mid(start, end - start).toUtf8().size();
        if (bytes > maxBytes)
            break;
        fits = end;
        start = end;
    }
    return name.left(fits);
}

QString nextFreeRecordFileName(const QString &folder, const QString &name1, const QString &taken)
{
    // The next number after the one tried, skipping numbers that an entry of the other mark
    // carries.
    for (int n = nextDuplicateNumber(taken);; ++n) {
        const QString candidate = numberedFileName(name1, n);
        struct stat st = {};
        const QByteArray twin = QFile::encodeName(folder + QLatin1Char('/') + withMark(candidate, kUnchecked));
        if (::lstat(twin.constData(), &st) != 0)
            return candidate;
    }
}

int StageNewRecordFile(BatchWriter &writer, const QString &folder, const QString &name1, const QString &fileName,
                       QByteArrayView bytes)
{
    return writer.stage(folder + QLatin1Char('/') + fileName, bytes, BatchWriter::Put::Create,
                        [folder, name1](const QString &taken) { return nextFreeRecordFileName(folder, name1, taken); });
}

int CreateRecordFile(const QString &folder, const QString &name1, const QString &fileName, QByteArrayView bytes,
                     QString *writtenName)
{
    BatchWriter writer(1);
    if (const int err = StageNewRecordFile(writer, folder, name1, fileName, bytes))
        return err;
    const BatchWriter::Named named = writer.commit().front();
    if (!named.error && writtenName)
        *writtenName = named.fileName;
    return named.error;
}

QString EntryPath(const QString &dataRoot, int group, const QString &entry)
{
    return GroupFolderPath(dataRoot, group) + QLatin1Char('/') + entry;
}

QString withMark(const QString &fileName, QChar mark)
{
    return QString(mark) + fileName.mid(1);
}

int GroupOfEntryPath(const QString &dataRoot, const QString &path)
{
    const QString groups = GroupFolderPath(dataRoot, 0).chopped(1);
    if (!path.startsWith(groups))
        return -1;
    const qsizetype slash = path.indexOf(QLatin1Char('/'), groups.size());
    if (slash <= groups.size() || path.indexOf(QLatin1Char('/'), slash + 1) >= 0 || slash + 1 >= path.size())
        return -1;
    bool ok = false;
    const int n = QStringView(path).mid(groups.size(), slash - groups.size()).toInt(&ok);
    if (!ok || n < 0 || n >= kGroupCount || GroupFolderPath(dataRoot, n).size() != slash)
        return -1;
    return n;
}

MarkResult RenameIfFree(const QString &folder, const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(folder + QLatin1Char('/') + from);
    const QByteArray target = QFile::encodeName(folder + QLatin1Char('/') + to);
    struct stat st = {};
    if (::lstat(target.constData(), &st) == 0)
        return MarkResult::Clash;
    // renameat2(RENAME_NOREPLACE) would close the gap between the test and the rename, but is
    // not supported by every file system; link + unlink gives the same guarantee where it is.
    if (::link(source.constData(), target.constData()) == 0) {
        if (::unlink(source.constData()) != 0) {
            // Both names would stand for one entry, under both marks: take the new one back.
            ::unlink(target.constData());
            return MarkResult::Failed;
        }
        return MarkResult::Renamed;
    }
    if (errno == EEXIST)
        return MarkResult::Clash;
    if (::lstat(target.constData(), &st) == 0)
        return MarkResult::Clash;
    // File systems without links.
    return ::rename(source.constData(), target.constData()) == 0 ? MarkResult::Renamed : MarkResult::Failed;
}

MarkResult SetCheckMark(const QString &folder, const QString &fileName, QChar mark)
{
    const QChar other = mark == kChecked ? kUnchecked : kChecked;
    if (fileName.isEmpty() || fileName[0] != other)
        return MarkResult::Unchanged;
    return RenameIfFree(folder, fileName, withMark(fileName, mark));
}

bool listOrderLess(const QString &a, const QString &b)
{
    return QStringView(a).compare(QStringView(b), Qt::CaseSensitive) < 0;
}

namespace {

// Calls take(name) for every entry the group listing takes: ordinary files (a link counts as
// what it points to) whose names do not begin with ".". Temporary files that a stopped writer
// of either program left behind are removed on the way, once they are a minute old.
template <typename Take> void forEachListedFile(DIR *dir, Take &&take)
{
    const int dfd = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir)) {
        if (e->d_name[0] == '.') {
            removeIfStaleTemporary(dfd, e->d_name);
            continue;
        }
        bool regular = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st = {};
            regular = ::fstatat(dfd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular)
            take(e->d_name);
    }
}

} // namespace

namespace {

// A file name as QFile::decodeName gives it, decoded here without a converter for a name of
// plain UTF-8 (a large group lists thousands of them); false leaves any other name (broken or
// overlong sequences, a byte order mark, noncharacters) to QFile::decodeName.
bool decodePlainUtf8Name(const char *s, qsizetype n, QString &out)
{
    if (n >= 3 && uchar(s[0]) == 0xEF && uchar(s[1]) == 0xBB && uchar(s[2]) == 0xBF)
        return false;
    out.resize(n); // never more code units than bytes
    auto *d = reinterpret_cast<char16_t *>(out.data());
    qsizetype w = 0;
    for (qsizetype i = 0; i < n;) {
        const uchar b = uchar(s[i]);
        if (b < 0x80) {
            d[w++] = b;
            ++i;
            continue;
        }
        char32_t cp;
        int len;
        if (b >= 0xC2 && b <= 0xDF) {
            cp = b & 0x1F;
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            cp = b & 0x0F;
            len = 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            cp = b & 0x07;
            len = 4;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        for (int k = 1; k < len; ++k) {
            const uchar c = uchar(s[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (c & 0x3F);
        }
        const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        const bool nonCharacter = (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE;
        if (overlong || nonCharacter || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        if (cp >= 0x10000) {
            d[w++] = QChar::highSurrogate(cp);
            d[w++] = QChar::lowSurrogate(cp);
        } else {
            d[w++] = char16_t(cp);
        }
        i += len;
    }
    out.truncate(w);
    return true;
}

// Four code units from `from` in one number that orders as the units do (missing units count
// as 0, below every unit a name holds).
quint64 unitKey(QStringView name, qsizetype from)
{
    quint64 key = 0;
    for (qsizetype i = from; i < from + 4; ++i)
        key = key << 16 | (i < name.size() ? name[i].unicode() : 0u);
    return key;
}

// Sorts the names by listOrderLess: by their first eight code units as two numbers, and by the
// rest only where those tie.
void sortInListOrder(QStringList &names)
{
    struct Key
    {
        quint64 first, second;
        qsizetype index;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        keys.push_back({unitKey(names[i], 0), unitKey(names[i], 4), i});
    std::sort(keys.begin(), keys.end(), [&names](const Key &a, const Key &b) {
        if (a.first != b.first)
            return a.first < b.first;
        if (a.second != b.second)
            return a.second < b.second;
        return QStringView(names[a.index]).mid(8).compare(QStringView(names[b.index]).mid(8)) < 0;
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const Key &k : keys)
        sorted.append(std::move(names[k.index]));
    names = std::move(sorted);
}

} // namespace

QStringList ListGroupFolder(const QString &folder)
{
    QStringList out;
    const QByteArray native = QFile::encodeName(folder);
    DIR *dir = ::opendir(native.constData());
    if (!dir)
        return out;
    forEachListedFile(dir, [&out](const char *name) {
        QString decoded;
        if (!decodePlainUtf8Name(name, qsizetype(std::strlen(name)), decoded))
            decoded = QFile::decodeName(name);
        out.append(std::move(decoded));
    });
    ::closedir(dir);
    sortInListOrder(out);
    return out;
}

std::vector<QByteArray> ListGroupFolderNative(int folderFd)
{
    std::vector<QByteArray> out;
    if (folderFd < 0)
        return out;
    // A copy of the descriptor for the listing, so that closing it leaves folderFd open; the
    // two share one position, which goes back to the start for every listing.
    const int fd = ::dup(folderFd);
    if (fd < 0)
        return out;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return out;
    }
    ::rewinddir(dir);
    forEachListedFile(dir, [&out](const char *name) { out.emplace_back(name); });
    ::closedir(dir);
    return out;
}

} // namespace store
