/*
 * Finds a text's encoding and line ends from its bytes, and reads a file line by line in that
 * shape. TextShape takes the bytes in any number of pieces and tracks a UTF-8 byte-order mark, any
 * CR, the count of text bytes and whether everything so far is valid UTF-8. TextLineReader::open
 * reads the whole device once through a TextShape and then rewinds. After that, next() decodes one
 * line at a time from a buffer that fill() tops up in 64 KiB reads, so open has to come first.
 */
#include "tool/textsource.h"

#include "store/cp932.h"

#include <QFileInfo>

#include <cerrno>

namespace tool {

void TextShape::feed(QByteArrayView bytes)
{
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Only the first three bytes are kept, so a byte-order mark can be checked once the third
        // one arrives.
        if (seen_ < 3)
            head_[seen_] = b;
        ++seen_;
        // For EF BB BF, the first two bytes were already counted as text and EF began a three-byte
        // sequence. So the count drops by two, the third is never counted, and the expected
        // continuation is cleared.
        if (seen_ == 3 && head_[0] == 0xEF && head_[1] == 0xBB && head_[2] == 0xBF) {
            bom_ = true;
            pending_ = 0;
            textBytes_ -= 2;
            continue;
        }
        // Line ends are not text: a file of only CRs and LFs reports hasText false.
        if (b == '\r')
            cr_ = true;
        else if (b != '\n')
            ++textBytes_;
        if (!valid_)
            continue;
        // Each expected continuation must be 10xxxxxx. For example, C3 A9 passes, but C3 41 marks
        // the bytes invalid for the rest of the input.
        if (pending_ > 0) {
            if ((b & 0xC0) != 0x80)
                valid_ = false;
            --pending_;
        } else if (b >= 0x80) {
            multibyte_ = true;
            // Lead bytes C2–DF, E0–EF and F0–F4 expect one, two and three continuations. C0, C1,
            // F5–FF and a stray continuation byte make the text invalid.
            if (b >= 0xC2 && b <= 0xDF)
                pending_ = 1;
            else if (b >= 0xE0 && b <= 0xEF)
                pending_ = 2;
            else if (b >= 0xF0 && b <= 0xF4)
                pending_ = 3;
            else
                valid_ = false;
        }
    }
}

TextEncoding TextShape::encoding() const
{
    // Pure ASCII is reported as code page 932. So is valid UTF-8 whose last sequence was cut off
    // (pending_ above zero).
    if (bom_ || (valid_ && pending_ == 0 && multibyte_))
        return TextEncoding::Utf8;
    return TextEncoding::Cp932;
}

QString decodeImportText(const QByteArray &bytes)
{
    TextShape shape;
    shape.feed(bytes);
    if (shape.encoding() == TextEncoding::Cp932)
        return store::decodeCp932(bytes);
    // With a mark, its three bytes are dropped before the UTF-8 decoding.
    return QString::fromUtf8(QByteArrayView(bytes).sliced(shape.hasBom() ? 3 : 0));
}

int TextLineReader::open(const QString &path)
{
    // A failed open gives ENOENT when nothing is at the path, and EACCES for any other cause.
    if (QFileInfo(path).isDir())
        return EISDIR;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return QFileInfo::exists(path) ? EACCES : ENOENT;
    return open(std::move(file));
}

int TextLineReader::open(std::unique_ptr<QIODevice> device)
{
    device_ = std::move(device);
    // The first pass only feeds the shape and keeps no bytes, so memory stays at one chunk however
    // large the file is.
    char chunk[65536];
    for (;;) {
        const qint64 got = device_->read(chunk, sizeof chunk);
        if (got < 0)
            return EIO;
        if (got == 0)
            break;
        shape_.feed(QByteArrayView(chunk, got));
    }
    // The rewind also proves the device can seek back to its start; if the seek fails, open
    // returns EIO.
    return rewind() ? 0 : EIO;
}

bool TextLineReader::rewind()
{
    buffer_.clear();
    at_ = 0;
    eof_ = false;
    error_ = 0;
    if (!device_ || !device_->seek(0)) {
        error_ = EIO;
        return false;
    }
    // With a mark, the first chunk is read here and at_ is set past the mark, so the first line
    // starts after it; qMin keeps at_ within a short read.
    if (shape_.hasBom()) {
        fill();
        at_ = qMin<qsizetype>(3, buffer_.size());
    }
    return error_ == 0;
}

bool TextLineReader::fill()
{
    if (eof_)
        return false;
    // Consumed bytes are dropped before the next read, so the buffer holds only the unread tail
    // plus the new chunk.
    if (at_ > 0) {
        buffer_.remove(0, at_);
        at_ = 0;
    }
    const qsizetype old = buffer_.size();
    buffer_.resize(old + 65536);
    const qint64 got = device_->read(buffer_.data() + old, 65536);
    buffer_.resize(old + qMax<qint64>(got, 0));
    if (got <= 0)
        eof_ = true;
    // A failed read is not the end of the file: what follows it was never seen.
    if (got < 0)
        error_ = EIO;
    return got > 0;
}

bool TextLineReader::next(QString &line)
{
    // A text with any CR is split at CRs, and an LF right after its CR is skipped. A text without
    // any CR is split at LFs.
    const char end = shape_.hasCr() ? '\r' : '\n';
    qsizetype searched = at_;
    for (;;) {
        const qsizetype found = buffer_.indexOf(end, searched);
        // A CR at the end of what is read may be followed by the LF of its pair.
        if (found >= 0 && (end == '\n' || found + 1 < buffer_.size() || eof_)) {
            const QByteArrayView bytes = QByteArrayView(buffer_).sliced(at_, found - at_);
            line = shape_.encoding() == TextEncoding::Utf8 ? QString::fromUtf8(bytes) : store::decodeCp932(bytes);
            at_ = found + 1;
            if (end == '\r' && at_ < buffer_.size() && buffer_[at_] == '\n')
                ++at_;
            return true;
        }
        // At the end of the file, a remainder with no line end is still returned as the last line.
        if (eof_) {
            // The part line before a failed read is not a line of the file.
            if (at_ >= buffer_.size() || error_)
                return false;
            const QByteArrayView bytes = QByteArrayView(buffer_).sliced(at_);
            line = shape_.encoding() == TextEncoding::Utf8 ? QString::fromUtf8(bytes) : store::decodeCp932(bytes);
            at_ = buffer_.size();
            return true;
        }
        const qsizetype keep = buffer_.size() - at_;
        fill();
        // The search resumes one byte before the old end, because the buffer now starts at 0. This
        // finds again a CR that was waiting for its next byte. For example, 10 unread bytes ending
        // in CR give searched 9.
        searched = qMax<qsizetype>(0, keep - 1);
        searched = at_ + searched;
    }
}

} // namespace tool
