#pragma once
// Small generated pictures and hand-made files for the picture tests.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>

namespace picturetest {

inline QImage filled(int w, int h, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(colour);
    return image;
}

// A w × h picture whose centred square is green and whose two overhanging ends are red (left
// or top) and blue (right or bottom); offset is where the square starts on the longer side.
inline QImage framedSquare(int w, int h)
{
    QImage image = filled(w, h, Qt::green);
    QPainter p(&image);
    if (w > h) {
        const int offset = (w - h) / 2;
        p.fillRect(0, 0, offset, h, Qt::red);
        p.fillRect(offset + h, 0, w - offset - h, h, Qt::blue);
    } else {
        const int offset = (h - w) / 2;
        p.fillRect(0, 0, w, offset, Qt::red);
        p.fillRect(0, offset + w, w, h - offset - w, Qt::blue);
    }
    return image;
}

inline QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xffffffffu;
    for (const char ch : data) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void putBe32(QByteArray &out, quint32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((v >> shift) & 0xff));
}

inline void putLe(QByteArray &out, quint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((v >> (8 * i)) & 0xff));
}

inline void putChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    putBe32(out, quint32(data.size()));
    const QByteArray body = QByteArray(type) + data;
    out += body;
    putBe32(out, crc32(body));
}

// A well-formed PNG (signature, header chunk, one data chunk holding a single zero byte, end
// chunk) that claims w × h pixels of 8-bit RGB.
inline QByteArray pngClaiming(quint32 w, quint32 h)
{
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    putBe32(header, w);
    putBe32(header, h);
    header.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
    putChunk(out, "IHDR", header);
    // A zlib stream with one stored block of one zero byte.
    putChunk(out, "IDAT", QByteArray("\x78\x01\x01\x01\x00\xfe\xff\x00\x00\x01\x00\x01", 12));
    putChunk(out, "IEND", QByteArray());
    return out;
}

// A complete, valid PNG of w × h black pixels at one bit each: a few kilobytes that decode to a
// picture of any size.
inline QByteArray pngBomb(quint32 w, quint32 h)
{
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    putBe32(header, w);
    putBe32(header, h);
    header.append(char(1)).append(char(0)).append(char(0)).append(char(0)).append(char(0));
    putChunk(out, "IHDR", header);
    // Each row: filter type 0 and (w + 7) / 8 zero bytes. qCompress puts the length in front of
    // the zlib stream.
    const QByteArray rows(qsizetype(h) * (1 + (w + 7) / 8), '\0');
    putChunk(out, "IDAT", qCompress(rows, 9).mid(4));
    putChunk(out, "IEND", QByteArray());
    return out;
}

// A Windows bitmap header claiming w × h pixels at the given depth (with a two-colour table at
// 1 bit), with no pixels after it.
inline QByteArray bmpClaiming(quint32 w, quint32 h, int bits = 24)
{
    const quint32 table = bits == 1 ? 8 : 0;
    QByteArray out("BM");
    putLe(out, 54 + table, 4);
    putLe(out, 0, 4);
    putLe(out, 54 + table, 4);
    putLe(out, 40, 4);
    putLe(out, w, 4);
    putLe(out, h, 4);
    putLe(out, 1, 2);
    putLe(out, quint32(bits), 2);
    putLe(out, 0, 4);
    putLe(out, 0, 4);
    putLe(out, 2835, 4);
    putLe(out, 2835, 4);
    putLe(out, bits == 1 ? 2 : 0, 4);
    putLe(out, 0, 4);
    if (bits == 1) {
        putLe(out, 0x00000000, 4);
        putLe(out, 0x00ffffff, 4);
    }
    return out;
}

// A small JPEG whose frame header has been changed to claim w × h pixels.
inline QByteArray jpegClaiming(quint16 w, quint16 h)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    filled(16, 16, Qt::red).save(&buffer, "JPG");
    const qsizetype sof = bytes.indexOf(QByteArray("\xff\xc0", 2));
    if (sof < 0)
        return {};
    bytes[sof + 5] = char(h >> 8);
    bytes[sof + 6] = char(h & 0xff);
    bytes[sof + 7] = char(w >> 8);
    bytes[sof + 8] = char(w & 0xff);
    return bytes;
}

// A GIF whose screen and only image claim w × h pixels, with one code of picture data.
inline QByteArray gifClaiming(quint16 w, quint16 h)
{
    QByteArray out("GIF89a");
    putLe(out, w, 2);
    putLe(out, h, 2);
    out.append(char(0x80)).append(char(0)).append(char(0));
    out.append(QByteArray("\xff\x00\x00\x00\x00\x00", 6));
    out.append(',');
    putLe(out, 0, 2);
    putLe(out, 0, 2);
    putLe(out, w, 2);
    putLe(out, h, 2);
    out.append(char(0));
    out.append(QByteArray("\x02\x02\x44\x01\x00;", 6));
    return out;
}

// A 1 × 1 GIF whose one pixel is red.
inline QByteArray redGif()
{
    static const unsigned char bytes[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                          0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00,
                                          0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
    return QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes);
}

// A picture with fine detail everywhere, so its PNG is long enough to cut short.
inline QImage noise(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            state = state * 1103515245u + 12345u;
            image.setPixel(x, y, 0xff000000u | (state >> 8));
        }
    return image;
}

} // namespace picturetest
