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

// Bytes of text in code page 932, for byte-exact expectations.
QByteArray cp932(const QString &text);

} // namespace testsupport
