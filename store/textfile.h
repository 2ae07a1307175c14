#pragma once
// Reading and writing the code page 932 text files of the data folder.
//
// Reading is forgiving: a line ends at CR LF or at a lone CR, a lone LF is an ordinary
// character, and a file that cannot be opened reads as no lines at all.
// Writing is whole-file and safe: the bytes go to an unnamed (or hidden temporary) file in the
// same folder, which takes the real name only once it is complete and flushed to disk, and the
// folder is flushed after (see store/batchwriter.h). Nobody ever sees a half-written file under
// that name, a failed write leaves the old file as it was, and a file written is on disk when
// the call returns, a power cut after it included.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <optional>

namespace store {

// Splits decoded text into lines by the reading rule. Text after the last line end is a last
// line of its own; text that ends with a line end has no empty line after it.
QStringList splitLines(QStringView text);

// The file's bytes, or nullopt when it cannot be opened or read.
std::optional<QByteArray> readFileBytes(const QString &path);
// The same into a caller's buffer (small files need no heap allocation). False, with errno
// telling why, when the file cannot be opened or read. A small file takes one read and nothing
// else; a FIFO gives what it holds at once (it never waits for a writer), and a device or FIFO
// that gives more than 4 MiB is not read (EFBIG).
bool readFileInto(const QString &path, QVarLengthArray<char, 8192> &out);
// The same for a file named relative to an open folder (openat; AT_FDCWD for the current
// folder), its name in the file system's encoding: a run over many files of one folder spares
// the lookup of the folder for each of them. The file is taken to be a regular one (an entry
// of a folder listing): a read that does not fill the buffer ends it.
bool readFileAtInto(int folderFd, const char *nativeName, QVarLengthArray<char, 8192> &out);
// The file's bytes into out, giving 0, or the errno value of what failed (out is then empty;
// a folder gives EISDIR), for callers that tell the reason themselves.
int readWholeFile(const QString &path, QByteArray &out);

// The file's lines (decoded), or nullopt when it cannot be opened or read.
std::optional<QStringList> readTextLines(const QString &path);

struct WriteResult
{
    enum class Status { Ok, Unmappable, Failed };
    Status status = Status::Ok;
    QString unmappable; // with Unmappable: the characters code page 932 cannot hold
    QString error;      // with Failed: why, in Japanese, for the user
    bool ok() const { return status == Status::Ok; }
};

enum class Lossy { Refuse, Allow };
// Whether a write waits for the disk (Now, every save) or leaves it to a later flushWrittenFile()
// (Later: the editor's automatic writes while the user types; the file still takes its name
// only whole).
enum class Flush { Now, Later };

// Joins the lines, each followed by CR LF, encodes them and writes the file safely. With
// Lossy::Refuse a text holding a character code page 932 cannot hold is not written at all;
// with Lossy::Allow it is written with "?" in that place (the caller has warned the user).
WriteResult writeTextLines(const QString &path, const QStringList &lines, Lossy lossy = Lossy::Refuse,
                           Flush flush = Flush::Now);
WriteResult writeTextFile(const QString &path, QStringView text, Lossy lossy = Lossy::Refuse, Flush flush = Flush::Now);
WriteResult writeFileSafely(const QString &path, QByteArrayView bytes, Flush flush = Flush::Now);
// writeFileSafely giving 0, or the errno value of what failed, for callers with their own
// message.
int replaceFileSafely(const QString &path, QByteArrayView bytes);
// The same always through a hidden temporary file of the folder renamed over the name, also for
// a new name: for runs that mostly replace existing files.
int replaceThroughHiddenFile(const QString &path, QByteArrayView bytes);
// Creates a new file and never replaces one: gives 0, EEXIST when the name is taken (also by a
// file that appeared a moment ago), or the errno value of what failed. The name appears only
// with its whole content.
int createFileSafely(const QString &path, QByteArrayView bytes);
// Writes a file the user named (an export, a template): a symbolic link is followed and its
// target replaced; a FIFO, a device or "-" (standard output) is written through as it is; an
// existing regular file is replaced safely and keeps its permissions. 0, or the errno value.
int writeUserFile(const QString &path, QByteArrayView bytes);
// Removes the temporary files of the safe writer that a stopped run left in folder, those not
// changed for a minute (a running writer's own file is younger).
void removeStaleTemporaryFiles(const QString &folder);
// The same for one entry of an open folder, as a listing meets it: true when it was such a file
// (removed or not).
bool removeIfStaleTemporary(int folderFd, const char *nativeName);
// Writes all of bytes to fd (again after an interruption): 0, or the errno value.
int writeAllBytes(int fd, QByteArrayView bytes);
// The lines joined as a file holds them, each followed by CR LF.
QString joinedLines(const QStringList &lines);

// Temporary files of the safe writer start with this prefix; they are hidden files, and the
// group listing leaves hidden files out.
inline constexpr char kTemporaryPrefix[] = ".~marbello-";

// The Japanese message for a failed write of a file, naming the file and the reason.
QString writeErrorText(const QString &path, int errnoValue);

} // namespace store
