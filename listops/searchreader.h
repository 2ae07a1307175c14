#pragma once
// Reading the record files of one group folder quickly: the folder is opened once and each
// file is opened relative to it into one reused buffer, so a run over thousands of entries
// costs little more than the reads themselves. Used by the search, the conditional check and
// the sorted view, which read files directly instead of opening entries in the editor.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <optional>
#include <vector>

namespace listops {

class EntryReader
{
public:
    explicit EntryReader(const QString &folder);
    ~EntryReader();
    EntryReader(const EntryReader &) = delete;
    EntryReader &operator=(const EntryReader &) = delete;

    // The bytes of the entry's file, valid until the next read; nullopt when the file cannot be
    // opened or read.
    std::optional<QByteArrayView> read(const QString &entry);
    std::optional<QByteArrayView> readNative(const char *nativeName);
    // The decoded text of the entry's file (code page 932), or nullopt.
    std::optional<QString> readText(const QString &entry);

    // The folder's entries as the group listing takes them (ordinary, non-hidden files), in
    // directory order and in the file system's own encoding.
    std::vector<QByteArray> nativeNames() const;

private:
    int dirFd_ = -1;
    QVarLengthArray<char, 8192> buffer_;
    std::vector<char> name_;
    QStringEncoder encoder_{QStringEncoder::Utf8};
};

} // namespace listops
