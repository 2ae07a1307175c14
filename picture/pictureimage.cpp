#include "picture/pictureimage.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace picture {

namespace {

// The kinds the open dialog offers, plus PNG, which the loader recognises by content.
bool isLoaderFormat(const QByteArray &format)
{
    static const std::array<QByteArray, 6> kinds = {"bmp", "jpeg", "jpg", "gif", "ico", "cur"};
    const QByteArray f = format.toLower();
    return f == "png" || std::find(kinds.begin(), kinds.end(), f) != kinds.end();
}

bool withinPixelLimit(QSize size)
{
    return qint64(size.width()) * qint64(size.height()) <= kMaxSourcePixels;
}

// Only ordinary files are read: a pipe or a device dropped on the box would block or never end.
bool isReadableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

// Qt's allocation limit is one setting for the whole program; pictures of entries get their own
// and the rest of the program keeps whatever it had.
class AllocationLimit
{
public:
    AllocationLimit() : previous_(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(kAllocationLimitMegabytes);
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(previous_); }
    AllocationLimit(const AllocationLimit &) = delete;
    AllocationLimit &operator=(const AllocationLimit &) = delete;

private:
    int previous_;
};

std::optional<QImage> decode(QImageReader &reader)
{
    const AllocationLimit limit;
    // Weigh the size the header claims before anything is allocated for the pixels.
    const QSize claimed = reader.size();
    if (claimed.isValid() && !withinPixelLimit(claimed))
        return std::nullopt;
    QImage image;
    if (!reader.read(&image) || image.isNull() || !withinPixelLimit(image.size()))
        return std::nullopt;
    return image;
}

} // namespace

std::optional<QImage> LoadPictureFile(const QString &path)
{
    if (!isReadableFile(path))
        return std::nullopt;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // Photographs taken upright on a phone are stored turned, with a note to turn them back.
    reader.setAutoTransform(true);
    if (!reader.canRead() || !isLoaderFormat(reader.format()))
        return std::nullopt;
    return decode(reader);
}

std::optional<QSize> PngHeaderSize(const QByteArray &leadingBytes)
{
    static const char signature[8] = {char(137), 'P', 'N', 'G', '\r', '\n', char(26), '\n'};
    if (leadingBytes.size() < 24 || !leadingBytes.startsWith(QByteArrayView(signature, 8)))
        return std::nullopt;
    // The header chunk follows the signature: length, "IHDR", then width and height as
    // big-endian 32-bit numbers at offsets 16 and 20.
    auto be32 = [&](int at) {
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | quint8(leadingBytes[at + i]);
        return v;
    };
    const quint32 w = be32(16);
    const quint32 h = be32(20);
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu)
        return std::nullopt;
    return QSize(int(w), int(h));
}

std::optional<QImage> ReadPngFile(const QString &path)
{
    if (!isReadableFile(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<QSize> size = PngHeaderSize(file.read(24));
    if (!size || !withinPixelLimit(*size))
        return std::nullopt;
    file.seek(0);
    QImageReader reader(&file, "png");
    reader.setDecideFormatFromContent(false);
    std::optional<QImage> image = decode(reader);
    if (image && image->size() != *size)
        return std::nullopt;
    return image;
}

std::optional<QImage> LoadImportSource(const QString &path)
{
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return ReadPngFile(path);
    return LoadPictureFile(path);
}

int HalfToEven(int n)
{
    const int half = n / 2; // toward zero
    if (n % 2 == 0)
        return half;
    // n / 2 lies halfway between half and its neighbour away from zero.
    const int other = n > 0 ? half + 1 : half - 1;
    return half % 2 == 0 ? half : other;
}

QRect CentredSquare(QSize size)
{
    const int w = size.width();
    const int h = size.height();
    if (w > h)
        return QRect(HalfToEven(w - h), 0, h, h);
    return QRect(0, HalfToEven(h - w), w, w);
}

namespace {

// One overlap of a source pixel with an output pixel along one axis. In units where a source
// pixel is `outCount` long and an output pixel `inCount` long, both axes span inCount *
// outCount units, and the overlaps are whole numbers.
struct Share
{
    int source;
    int target;
    quint32 weight;
};

std::vector<Share> shares(int inCount, int outCount)
{
    std::vector<Share> out;
    out.reserve(size_t(inCount) + size_t(outCount));
    for (int s = 0; s < inCount; ++s) {
        qint64 start = qint64(s) * outCount;
        const qint64 end = start + outCount;
        while (start < end) {
            const int o = int(start / inCount);
            const qint64 segmentEnd = std::min(end, qint64(o + 1) * inCount);
            out.push_back(Share{s, o, quint32(segmentEnd - start)});
            start = segmentEnd;
        }
    }
    return out;
}

} // namespace

QImage AverageScale(const QImage &source, const QRect &square, int side)
{
    const QRect area = square & source.rect();
    if (area.isEmpty() || side <= 0)
        return {};
    const int inW = area.width();
    const int inH = area.height();
    const std::vector<Share> across = shares(inW, side);
    const std::vector<Share> down = shares(inH, side);

    // Sums of premultiplied channels (b, g, r, a) for every output pixel, and for the output
    // row of the source row in hand.
    std::vector<quint64> sums(size_t(side) * side * 4, 0);
    std::vector<quint64> rowSums(size_t(side) * 4);

    // The source is converted a band of rows at a time, so a large picture is never held
    // twice in memory.
    constexpr int kBand = 64;
    size_t nextDown = 0;
    for (int y0 = 0; y0 < inH; y0 += kBand) {
        const int bandRows = std::min(kBand, inH - y0);
        const QImage band =
            source.copy(area.x(), area.y() + y0, inW, bandRows).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (band.isNull())
            return {};
        for (int by = 0; by < bandRows; ++by) {
            const int sy = y0 + by;
            const auto *line = reinterpret_cast<const QRgb *>(band.constScanLine(by));
            std::fill(rowSums.begin(), rowSums.end(), 0);
            for (const Share &sh : across) {
                const QRgb p = line[sh.source];
                quint64 *acc = &rowSums[size_t(sh.target) * 4];
                acc[0] += quint64(qBlue(p)) * sh.weight;
                acc[1] += quint64(qGreen(p)) * sh.weight;
                acc[2] += quint64(qRed(p)) * sh.weight;
                acc[3] += quint64(qAlpha(p)) * sh.weight;
            }
            for (; nextDown < down.size() && down[nextDown].source == sy; ++nextDown) {
                const Share &sh = down[nextDown];
                quint64 *acc = &sums[size_t(sh.target) * side * 4];
                for (size_t i = 0; i < rowSums.size(); ++i)
                    acc[i] += rowSums[i] * sh.weight;
            }
        }
    }

    // Every output pixel covers inW * inH units of weight in all.
    const quint64 total = quint64(inW) * quint64(inH);
    auto average = [&](quint64 sum) { return int((sum + total / 2) / total); };
    QImage out(side, side, QImage::Format_RGB32);
    if (out.isNull())
        return {};
    for (int oy = 0; oy < side; ++oy) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(oy));
        for (int ox = 0; ox < side; ++ox) {
            const quint64 *acc = &sums[(size_t(oy) * side + ox) * 4];
            // Premultiplied colour laid over white: c + (255 - a).
            const int clear = 255 - average(acc[3]);
            line[ox] = qRgb(std::min(255, average(acc[2]) + clear), std::min(255, average(acc[1]) + clear),
                            std::min(255, average(acc[0]) + clear));
        }
    }
    return out;
}

QImage MakeStoredPicture(const QImage &source)
{
    if (source.isNull())
        return {};
    return AverageScale(source, CentredSquare(source.size()), kStoredSide);
}

QImage OnWhite(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage out(image.size(), QImage::Format_RGB32);
    if (out.isNull())
        return {};
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, image);
    return out;
}

QByteArray EncodeBitmap(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "BMP"))
        return {};
    return bytes;
}

QRect DisplayRect(QSize natural, int inner)
{
    if (natural.isEmpty())
        return {};
    const double factor = double(inner) / std::min(natural.width(), natural.height());
    const int w = int(std::lround(natural.width() * factor));
    const int h = int(std::lround(natural.height() * factor));
    // An odd overhang puts its extra pixel past the right or bottom edge.
    const int left = int(std::floor((inner - w) / 2.0));
    const int top = int(std::floor((inner - h) / 2.0));
    return QRect(left, top, w, h);
}

} // namespace picture
