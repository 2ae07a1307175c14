/*
 * The minor version is zero-padded to two digits: 23 and 5 give "Ver. 23.05".
 */
#include "platform/version.h"

namespace platform {

QString versionText(int major, int minor)
{
    return QStringLiteral("Ver. ") + QString::number(major) + QLatin1Char('.') +
           QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0'));
}

} // namespace platform
