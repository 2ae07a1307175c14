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
    for (const auto &image : {picture::LoadPictureFile(path), picture::LoadImportSource(path)}) {
        if (!image || image->isNull())
            continue;
        const QImage stored = picture::MakeStoredPicture(*image);
        (void)picture::EncodeBitmap(picture::OnWhite(stored));
    }
    return 0;
}
