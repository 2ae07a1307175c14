#pragma once
// A fresh folder for one test, with helpers to lay out a data folder and write raw files.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

class TempDir
{
public:
    TempDir();
    // The folder with a trailing "/", usable as a DataRoot.
    QString root() const { return path_ + QLatin1Char('/'); }
    QString path(const QString &relative) const { return path_ + QLatin1Char('/') + relative; }

    void writeBytes(const QString &relative, const QByteArray &bytes) const;
    // Writes the lines encoded in code page 932, each ended by CR LF.
    void writeLines(const QString &relative, const QStringList &lines) const;
    QByteArray readBytes(const QString &relative) const;

private:
    QTemporaryDir dir_;
    QString path_;
};

// Makes a folder refuse new names, renames and deletions while the guard lives: by its
// permissions, and for root, whom permissions do not stop, by the file system's immutable
// flag. active() is false where neither works (the test should then skip).
class UnwritableFolder
{
public:
    explicit UnwritableFolder(const QString &path);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder &) = delete;
    UnwritableFolder &operator=(const UnwritableFolder &) = delete;
    bool active() const { return active_; }

private:
    QString path_;
    bool immutable_ = false;
    bool active_ = false;
};

// Bytes of text in code page 932, for byte-exact expectations.
QByteArray cp932(const QString &text);

} // namespace testsupport
