// Picture files of any bytes through the picture loader, the PNG path and the stored-picture
// scaling: nothing may crash or allocate past the loader's limits.
#include "fuzz/fuzzinput.h"
#include "picture/pictureimage.h"

#include <QGuiApplication>
#include <QImageReader>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    const auto pngSize = picture::PngHeaderSize(bytes);
    const QString path = fuzzing::writeScratch(QStringLiteral("picture.png"), bytes);
    // A picture of more than 100,000 pixels takes the paths a small one takes, at up to a
    // hundred times the time under the sanitizers (most of it filling and scaling its pixels), and
    // once the fuzzer has found a few such inputs a run slows from thousands of executions a second
    // to tens. One that announces such a size is left out before it is read; one that turns out
    // that large is read but not scaled. The loaders' own size limits have their unit tests.
    // (A bitmap stored top down announces a negative height.)
    auto large = [](const QSize &s) { return std::abs(qint64(s.width())) * std::abs(qint64(s.height())) > 100'000; };
    QImageReader announced(path);
    announced.setDecideFormatFromContent(true);
    if ((pngSize && large(*pngSize)) || large(announced.size()))
        return 0;
    const auto loaded = picture::LoadPictureFile(path);
    const auto imported = picture::LoadImportSource(path);
    for (const auto *image : {&loaded, &imported}) {
        if (!*image || (*image)->isNull() || large((*image)->size()))
            continue;
        // The scaling of the same pixels twice finds nothing new; under the sanitizers it is
        // most of the time of a large picture.
        if (image == &imported && loaded && *loaded == *imported)
            continue;
        const QImage stored = picture::MakeStoredPicture(**image);
        (void)picture::EncodeBitmap(picture::OnWhite(stored));
    }
    return 0;
}
