// The image work of the record picture: reading sources safely, the centred square, the
// averaging scale and where a picture sits in the box.
#include "picture/pictureimage.h"
#include "tests/picture/picturetestdata.h"
#include "tests/support/tempdir.h"

#include <QImageReader>

#include <gtest/gtest.h>

using namespace picture;
using namespace picturetest;

namespace {

// Every pixel of image within tolerance of colour.
::testing::AssertionResult allPixels(const QImage &image, QColor colour, int tolerance = 0)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) > tolerance || std::abs(c.green() - colour.green()) > tolerance ||
                std::abs(c.blue() - colour.blue()) > tolerance)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << c.name().toStdString();
        }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(CentredSquare, TakesTheShorterSideAndRoundsHalvesToEven)
{
    struct Case
    {
        int w, h;
        QRect square;
    };
    const Case cases[] = {
        {400, 300, QRect(50, 0, 300, 300)}, {300, 400, QRect(0, 50, 300, 300)},
        {401, 300, QRect(50, 0, 300, 300)}, // 50.5 → 50
        {403, 300, QRect(52, 0, 300, 300)}, // 51.5 → 52
        {300, 405, QRect(0, 52, 300, 300)}, // 52.5 → 52
        {300, 407, QRect(0, 54, 300, 300)}, // 53.5 → 54
        {2, 1, QRect(0, 0, 1, 1)},          // 0.5 → 0
        {97, 97, QRect(0, 0, 97, 97)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CentredSquare(QSize(c.w, c.h)), c.square) << c.w << "x" << c.h;
}

TEST(StoredPicture, IsTheCentredSquareOfTheSourceAt97Pixels)
{
    // The overhanging ends are red and blue; a square taken from anywhere else than the centre
    // would carry some of their colour into the picture.
    for (const QSize size : {QSize(400, 300), QSize(300, 400), QSize(1001, 97), QSize(150, 2000)}) {
        const QImage stored = MakeStoredPicture(framedSquare(size.width(), size.height()));
        ASSERT_EQ(stored.size(), QSize(97, 97)) << size.width() << "x" << size.height();
        EXPECT_TRUE(allPixels(stored, Qt::green)) << size.width() << "x" << size.height();
    }
}

TEST(StoredPicture, ScalingAveragesTheSource)
{
    // A checkerboard of single black and white pixels averages to grey; a scaler that picks
    // pixels instead would give black or white.
    QImage board(970, 970, QImage::Format_RGB32);
    for (int y = 0; y < 970; ++y)
        for (int x = 0; x < 970; ++x)
            board.setPixel(x, y, (x + y) % 2 ? 0xffffffffu : 0xff000000u);
    EXPECT_TRUE(allPixels(MakeStoredPicture(board), QColor(128, 128, 128), 1));

    // Not a whole number of source pixels per stored pixel (1000 → 97): with every third
    // column white, each stored pixel holds three or four white columns of about ten, and the
    // whole keeps the source's mean of a third.
    QImage stripes(1000, 1000, QImage::Format_RGB32);
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x)
            stripes.setPixel(x, y, x % 3 == 0 ? 0xffffffffu : 0xff000000u);
    const QImage scaled = MakeStoredPicture(stripes);
    qint64 total = 0;
    for (int y = 0; y < 97; ++y)
        for (int x = 0; x < 97; ++x) {
            const int v = qRed(scaled.pixel(x, y));
            EXPECT_TRUE(v >= 3 * 255 / 11 && v <= 4 * 255 / 10 + 1) << x << "," << y << " is " << v;
            total += v;
        }
    EXPECT_NEAR(double(total) / (97 * 97), 85.0, 1.0);

    // Part of a pixel counts by its share: two source pixels, 1 and 2 of 3 units of each
    // stored pixel (3 → 2 on each side).
    QImage tiny(3, 3, QImage::Format_RGB32);
    tiny.fill(Qt::black);
    tiny.setPixel(1, 0, 0xffffffffu);
    tiny.setPixel(1, 1, 0xffffffffu);
    tiny.setPixel(1, 2, 0xffffffffu);
    const QImage two = AverageScale(tiny, tiny.rect(), 2);
    EXPECT_EQ(qRed(two.pixel(0, 0)), 85);
    EXPECT_EQ(qRed(two.pixel(1, 1)), 85);
}

TEST(StoredPicture, KeepsColoursAndLaysTransparencyOnWhite)
{
    struct Case
    {
        QImage source;
        QColor expected;
        int tolerance;
    };
    QImage halfRed(50, 50, QImage::Format_ARGB32);
    halfRed.fill(QColor(255, 0, 0, 128));
    QImage palette = filled(120, 80, QColor(12, 34, 56)).convertToFormat(QImage::Format_Indexed8);
    const Case cases[] = {
        {filled(200, 200, QColor(12, 34, 56)), QColor(12, 34, 56), 0},
        {palette, QColor(12, 34, 56), 0},
        {filled(30, 30, QColor(200, 100, 50)), QColor(200, 100, 50), 0}, // smaller than stored: scaled up
        {filled(300, 300, QColor(0, 0, 0, 0), QImage::Format_ARGB32), Qt::white, 0},
        {halfRed, QColor(255, 127, 127), 1},
        {filled(120, 100, Qt::black).convertToFormat(QImage::Format_Mono), Qt::black, 0},
    };
    for (const Case &c : cases) {
        const QImage stored = MakeStoredPicture(c.source);
        ASSERT_EQ(stored.size(), QSize(97, 97));
        EXPECT_FALSE(stored.hasAlphaChannel());
        EXPECT_TRUE(allPixels(stored, c.expected, c.tolerance)) << "format " << int(c.source.format());
    }
}

TEST(StoredPicture, EncodesAs24BitWindowsBitmap)
{
    const QByteArray bytes = EncodeBitmap(MakeStoredPicture(filled(400, 300, QColor(10, 20, 30))));
    ASSERT_TRUE(bytes.startsWith("BM"));
    EXPECT_EQ(quint8(bytes[28]), 24); // bits per pixel
    const QImage back = QImage::fromData(bytes, "BMP");
    EXPECT_EQ(back.size(), QSize(97, 97));
    EXPECT_TRUE(allPixels(back, QColor(10, 20, 30)));
}

TEST(ImportSource, PngByNameOtherKindsByContent)
{
    testsupport::TempDir dir;
    const QImage source = filled(40, 30, QColor(200, 10, 10));
    struct Case
    {
        const char *name;
        QByteArray content;
        bool readable;
    };
    const Case cases[] = {
        {"picture.png", encoded(source, "PNG"), true},
        {"picture.PNG", encoded(source, "PNG"), true}, // the name's case does not matter
        {"photo.PnG", encoded(source, "JPG"), false},  // a .png without the signature
        {"bitmap-named.png", encoded(source, "BMP"), false},
        {"png-content.bmp", encoded(source, "PNG"), true}, // the loader goes by content
        {"picture.bmp", encoded(source, "BMP"), true},
        {"picture.jpg", encoded(source, "JPG"), true},
        {"picture.gif", redGif(), true},
        {"picture.ico", encoded(filled(32, 32, Qt::red), "ICO"), true},
        {"no-extension", encoded(source, "JPG"), true},
        {"pixmap.bmp", QByteArray("/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #ff0000\", \"a\"};\n"), false},
        {"text.jpg", QByteArray("not a picture at all"), false},
        {"empty.bmp", QByteArray(), false},
        {"empty.png", QByteArray(), false},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        dir.writeBytes(name, c.content);
        const std::optional<QImage> image = LoadImportSource(dir.path(name));
        EXPECT_EQ(image.has_value(), c.readable) << c.name;
    }
}

TEST(ImportSource, RefusesHugeTruncatedAndUnusualFilesWithoutDecodingThem)
{
    testsupport::TempDir dir;
    const QByteArray png = encoded(noise(200, 150), "PNG");
    ASSERT_GT(png.size(), 20000);
    // 110 megapixels that decode in 14 megabytes: only the pixel limit refuses these.
    const QByteArray bomb = pngBomb(10500, 10500);
    ASSERT_LT(bomb.size(), 100000);
    // claimed: the size Qt's reader sees in the header, where the file is made so that only the
    // size check stands between it and the decoder.
    struct Case
    {
        const char *name;
        QByteArray content;
        QSize claimed;
    };
    const Case cases[] = {
        {"bomb.png", bomb, QSize(10500, 10500)},
        {"bomb-png.bmp", bomb, QSize(10500, 10500)},
        {"huge.png", pngClaiming(20000, 20000), QSize(20000, 20000)},
        {"huge-png.bmp", pngClaiming(20000, 20000), QSize(20000, 20000)},
        {"huge-1bit.bmp", bmpClaiming(12000, 12000, 1), QSize(12000, 12000)},
        {"huge.jpg", jpegClaiming(60000, 60000), QSize(60000, 60000)},
        {"huge.gif", gifClaiming(65535, 65535), QSize(65535, 65535)},
        {"huge.bmp", bmpClaiming(20000, 20000), QSize()},
        {"wide.png", pngClaiming(0x7fffffffu, 1), QSize()},
        {"zero.png", pngClaiming(0, 10), QSize()},
        {"no-data.png", pngClaiming(40, 30), QSize()},
        {"truncated.png", png.left(png.size() / 2), QSize()},
        {"truncated-png.bmp", png.left(png.size() / 2), QSize()},
        {"header-only.png", png.left(40), QSize()},
        {"signature-only.png", png.left(8), QSize()},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        dir.writeBytes(name, c.content);
        if (c.claimed.isValid()) {
            ASSERT_EQ(QImageReader(dir.path(name)).size(), c.claimed) << c.name;
        }
        EXPECT_FALSE(LoadImportSource(dir.path(name)).has_value()) << c.name;
    }
    // A header exactly at the limit is not refused for its size alone.
    EXPECT_TRUE(PngHeaderSize(pngClaiming(10000, 10000)).has_value());
    EXPECT_EQ(*PngHeaderSize(pngClaiming(20000, 300)), QSize(20000, 300));
}

TEST(ImportSource, NeverReadsFromPipesOrFolders)
{
    testsupport::TempDir dir;
    for (const char *name : {"pipe.png", "pipe.bmp"}) {
        const QByteArray path = QFile::encodeName(dir.path(QString::fromUtf8(name)));
        ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
        // Opening a pipe with no writer would wait for ever.
        EXPECT_FALSE(LoadImportSource(QFile::decodeName(path)).has_value()) << name;
    }
    ASSERT_TRUE(QDir().mkpath(dir.path(QStringLiteral("folder.png"))));
    EXPECT_FALSE(LoadImportSource(dir.path(QStringLiteral("folder.png"))).has_value());
    EXPECT_FALSE(LoadImportSource(dir.path(QStringLiteral("missing.jpg"))).has_value());
}

TEST(DisplayRect, ShorterSideFillsTheBoxLongerSideIsCentred)
{
    struct Case
    {
        QSize natural;
        QRect shown;
    };
    const Case cases[] = {
        {QSize(97, 97), QRect(0, 0, 93, 93)},      {QSize(400, 300), QRect(-16, 0, 124, 93)},
        {QSize(300, 400), QRect(0, -16, 93, 124)}, {QSize(93, 186), QRect(0, -47, 93, 186)},
        {QSize(10, 10), QRect(0, 0, 93, 93)},      {QSize(1, 3), QRect(0, -93, 93, 279)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DisplayRect(c.natural), c.shown) << c.natural.width() << "x" << c.natural.height();
    EXPECT_EQ(DisplayRect(QSize(97, 97), 120), QRect(0, 0, 120, 120));
}
