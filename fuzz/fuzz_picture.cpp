// Picture files of any bytes through the picture loader, the PNG path and the stored-picture
// scaling: nothing may crash or allocate past the loader's limits.
#include "fuzz/fuzzinput.h"
#include "picture/pictureimage.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    (void)picture::PngHeaderSize(bytes);
    const QString path = fuzzing::writeScratch(QStringLiteral("picture.png"), bytes);
    const auto loaded = picture::LoadPictureFile(path);
    const auto imported = picture::LoadImportSource(path);
    for (const auto *image : {&loaded, &imported}) {
        if (!*image || (*image)->isNull())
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
