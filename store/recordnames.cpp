#include "store/recordnames.h"

#include "store/datafolder.h"
#include "store/textfile.h"
#include "store/textforms.h"

#include <QFile>
#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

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
        struct stat st {};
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
    struct stat st {};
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
template<typename Take>
void forEachListedFile(DIR *dir, Take &&take)
{
    const int dfd = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir)) {
        if (e->d_name[0] == '.') {
            removeIfStaleTemporary(dfd, e->d_name);
            continue;
        }
        bool regular = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st {};
            regular = ::fstatat(dfd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular)
            take(e->d_name);
    }
}

} // namespace

QStringList ListGroupFolder(const QString &folder)
{
    QStringList out;
    const QByteArray native = QFile::encodeName(folder);
    DIR *dir = ::opendir(native.constData());
    if (!dir)
        return out;
    forEachListedFile(dir, [&out](const char *name) { out.append(QFile::decodeName(name)); });
    ::closedir(dir);
    std::sort(out.begin(), out.end(), listOrderLess);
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
