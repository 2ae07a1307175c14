#pragma once
// Writing files so that each appears under its name only whole and is on disk once its name is
// given, one file (a save) or many at once (bulk runs, imports).
//
// Each file is first written into an unnamed file of its folder (or, where the system has none,
// a hidden temporary file, see kTemporaryPrefix), kept open. commit() then flushes the data of
// all of them (fdatasync for a single file, one sync of the file system for more), gives them
// their names in the order they were staged (a link for a new name, a rename over an existing
// file), and finally flushes each folder that changed once. A power cut before the end of
// commit() leaves every name with its old content or its new content, never an empty or torn
// file; a crash before the names are given leaves nothing visible at all.
//
// A batch holds open descriptors: stage no more than capacity() files before a commit().
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace store {

class BatchWriter
{
public:
    enum class Put {
        Create,          // a new file: never replaces one; a name taken meanwhile goes to NextName
        Replace,         // the name whether it exists or not; an existing file is replaced whole
        ReplaceExisting, // the same, for names that mostly exist already
    };
    // With Create, called when fileName is taken at the moment the file is to get it: the next
    // file name to try in the same folder, or an empty string to give up with EEXIST.
    using NextName = std::function<QString(const QString &takenFileName)>;

    // The outcome of one staged file: the file name it got (with Create after a clash, the
    // name NextName chose), or the errno value of what failed (nothing was then named or
    // replaced; ECANCELED for a file dropped after an earlier failure with OnFailure::Stop).
    struct Named
    {
        QString fileName;
        int error = 0;
    };
    enum class OnFailure { GoOn, Stop };

    // capacity: how many files a batch holds at most (kept well below the descriptor limit).
    explicit BatchWriter(int capacity = defaultCapacity());
    // Files staged and not committed are dropped: none of them appears.
    ~BatchWriter();
    BatchWriter(const BatchWriter &) = delete;
    BatchWriter &operator=(const BatchWriter &) = delete;

    // Writes bytes for path into an unnamed file of its folder; the name comes with commit().
    // mode: the permission bits the file gets (-1: 0666 less the umask). 0, or the errno value
    // of what failed (nothing is staged then).
    int stage(const QString &path, QByteArrayView bytes, Put put = Put::Replace, NextName next = {}, int mode = -1);
    // The file staged last gets its name only when the file staged just before it got its own
    // (a picture that follows its entry); otherwise it is dropped with ECANCELED.
    void bindToPrevious();
    // Removes path now (a file that is not there counts as removed); its folder is flushed with
    // the next commit(). 0, or the errno value.
    int remove(const QString &path);

    int staged() const;
    int capacity() const { return capacity_; }
    // Whether the batch should be committed before more is staged or removed.
    bool full() const;

    // Flushes, names and flushes the folders, as described above. One result per staged file,
    // in staging order. With OnFailure::Stop the files after the first failure are dropped.
    // Afterwards the batch is empty and takes new files.
    std::vector<Named> commit(OnFailure onFailure = OnFailure::GoOn);
    // Drops the staged files (none appears) and forgets the removals' folders.
    void discard();
    // Whether commit() waits for the disk (on by default). Off, the files still take their names
    // only whole (a program killed at any moment leaves each name old or new), but nothing is
    // flushed: for a file written again and again, flushed with flushWrittenFile() once it is
    // done with.
    void setFlushing(bool on);

    // A batch size well below the process's descriptor limit.
    static int defaultCapacity();

private:
    struct State;
    std::unique_ptr<State> d;
    int capacity_;
};

// Writes one file through a batch of its own: 0, or the errno value. The file's data and its
// folder are flushed before this returns.
// With flushing false, nothing waits for the disk (see setFlushing).
int writeOneFile(const QString &path, QByteArrayView bytes, BatchWriter::Put put, BatchWriter::NextName next = {},
                 int mode = -1, QString *writtenFileName = nullptr, bool flushing = true);
// Flushes a file written without flushing: its data, then its folder. 0, or the errno value.
int flushWrittenFile(const QString &path);

} // namespace store
