#pragma once
// Text files and texts as the import reads them: code page 932 or UTF-8 (found from the bytes),
// lines ended by CR LF or a lone CR, or, in a text without any CR, by LF as Linux programs write
// them. A file is read line by line, so a large file never sits in memory whole.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

namespace tool {

enum class TextEncoding { Cp932, Utf8 };

// Follows bytes as they come and tells whether they are UTF-8 and which line ends they use.
class TextShape
{
public:
    void feed(QByteArrayView bytes);
    // UTF-8 when the bytes begin with its byte-order mark, or when they are valid UTF-8 with at
    // least one character beyond ASCII. Code page 932 Japanese text is never valid UTF-8 (its
    // kana and most kanji begin with bytes that only continue a UTF-8 character), so valid
    // UTF-8 is not plausible code page 932.
    TextEncoding encoding() const;
    bool hasBom() const { return bom_; }
    bool hasCr() const { return cr_; }
    // Whether anything but line ends (and the byte-order mark) was seen.
    bool hasText() const { return textBytes_ > 0; }

private:
    qint64 seen_ = 0;
    bool bom_ = false;
    bool cr_ = false;
    qint64 textBytes_ = 0;
    bool valid_ = true;
    bool multibyte_ = false;
    int pending_ = 0; // continuation bytes still expected
    unsigned char head_[3] = {0, 0, 0};
};

// The text of bytes in the encoding they are found to be in (a byte-order mark dropped).
QString decodeImportText(const QByteArray &bytes);

class TextLineReader
{
public:
    // Opens the file and reads it once through to learn its encoding and line ends. 0, or the
    // errno value (EISDIR for a folder).
    int open(const QString &path);
    // The same over a device open for reading that can seek back to its start (the file, or
    // what stands in its place).
    int open(std::unique_ptr<QIODevice> device);
    const TextShape &shape() const { return shape_; }
    // Back to the first line.
    bool rewind();
    // The next line, decoded, without its line end; false at the end of the file, and false
    // when a read fails (error() then tells it; the lines before it stand).
    bool next(QString &line);
    // EIO once a read (or the rewind) failed since the last rewind, else 0.
    int error() const { return error_; }

private:
    bool fill();
    std::unique_ptr<QIODevice> device_;
    TextShape shape_;
    QByteArray buffer_;
    qsizetype at_ = 0;
    bool eof_ = false;
    int error_ = 0;
};

} // namespace tool
