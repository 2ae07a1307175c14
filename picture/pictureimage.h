#pragma once
// The image work behind a record picture, free of widgets: reading a source picture safely,
// cutting the centred square, scaling it down by averaging, encoding the stored bitmap, and
// where the picture sits inside the box.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace picture {

// The stored picture is a square of this many pixels (1455 twips at 96 dots per inch).
inline constexpr int kStoredSide = 97;
// The inside of the box once its sunken border is taken off; the shorter side of a shown
// picture is stretched to this.
inline constexpr int kBoxInnerSide = 93;

// Sources larger than this many pixels are refused before they are decoded, so a file that
// claims an enormous size cannot take the memory of the machine.
inline constexpr qint64 kMaxSourcePixels = 100'000'000;
// What Qt's decoders may allocate for one picture, in megabytes: a 100-megapixel picture at
// 32 bits per pixel fits; a 16-bit-per-channel PNG of that size does not.
inline constexpr int kAllocationLimitMegabytes = 512;

// Reads a picture by its content with the platform's loader: bitmap, JPEG, GIF, icon and PNG
// files. nullopt for anything else, for a file that is not a regular file, for a damaged or
// truncated file, and for a picture over the size limits.
std::optional<QImage> LoadPictureFile(const QString &path);

// The size a PNG file claims in its header chunk, or nullopt when the file is too short or
// does not start with the PNG signature.
std::optional<QSize> PngHeaderSize(const QByteArray &leadingBytes);
// Reads a file as PNG: the signature is checked and the header's size weighed against the
// limits before the PNG decoder runs. nullopt when any of that fails.
std::optional<QImage> ReadPngFile(const QString &path);

// The source of an import: a name ending in ".png" (any case) goes the PNG way, every other
// name to the loader, whatever the content.
std::optional<QImage> LoadImportSource(const QString &path);

// n / 2 to the nearest whole number, a half going to the even neighbour.
int HalfToEven(int n);
// The centred square of a picture of the given size: the side is the shorter side, the offset
// on the longer side half the difference (halves to even).
QRect CentredSquare(QSize size);

// Scales the square part of source onto side × side pixels, each output pixel the average of
// the source area it covers (partly covered pixels by their share). Transparent parts are laid
// on white. The result is opaque (Format_RGB32).
QImage AverageScale(const QImage &source, const QRect &square, int side);

// The picture to store for a source: its centred square averaged down (or up) to
// kStoredSide pixels.
QImage MakeStoredPicture(const QImage &source);

// The picture laid on white where it is transparent; an opaque picture is returned as it is.
// A bitmap keeps no transparency, so a picture is shown as it would be stored.
QImage OnWhite(const QImage &image);

// The bytes of a Windows bitmap (24 bits per pixel) of the picture; empty when it cannot be
// encoded.
QByteArray EncodeBitmap(const QImage &image);

// Where a picture of the given natural size is shown inside a box of inner × inner pixels:
// stretched evenly so its shorter side is inner, and centred, so the longer side runs over
// both edges (negative offset) and is clipped there.
QRect DisplayRect(QSize natural, int inner = kBoxInnerSide);

} // namespace picture
