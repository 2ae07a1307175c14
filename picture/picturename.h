#pragma once
// The one name rule for record pictures, shared by the editor and the group operations:
// DataRoot + "Tiv_Data/Image/" + the group number in two digits + the record file name from its
// third character on (one blank and the name part). The mark is not part of it, so marking an
// entry keeps its picture. The file has no extension; its content is a bitmap.
#include <QString>

namespace picture {

inline QString PictureFolderPath(const QString &dataRoot)
{
    return dataRoot + QLatin1String("Tiv_Data/Image");
}

inline QString PictureFileName(const QString &dataRoot, int group, const QString &recordFileName)
{
    return PictureFolderPath(dataRoot) + QLatin1Char('/') + QStringLiteral("%1").arg(group, 2, 10, QLatin1Char('0')) +
           recordFileName.mid(2);
}

} // namespace picture
