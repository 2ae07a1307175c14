#include "links/siblings.h"

#include "platform/desktop.h"

#include <QFileInfo>

namespace links {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kDorvalis = QStringLiteral("Dorvalis");
} // namespace

const SiblingProgram &importExportTool()
{
    static const SiblingProgram p{QStringLiteral("Travik"), QStringLiteral("kolvo"), {}};
    return p;
}

const SiblingProgram &firstCalendar()
{
    static const SiblingProgram p{kDorvalis, QStringLiteral("rumo"), {}};
    return p;
}

const SiblingProgram &secondCalendar()
{
    static const SiblingProgram p{kDorvalis, QStringLiteral("rumox"), {}};
    return p;
}

const SiblingProgram &shortcutTool()
{
    static const SiblingProgram p{QString(), QStringLiteral("qzsc"), {}};
    return p;
}

QString familyWindowTitle(const QString &displayName)
{
    return displayName + QStringLiteral("[Wendaloomアプリ]");
}

QString siblingPath(const QString &programFolder, const SiblingProgram &program)
{
    return programFolder + QLatin1Char('/') + program.executable;
}

bool siblingPresent(const QString &programFolder, const SiblingProgram &program)
{
    const QFileInfo info(siblingPath(programFolder, program));
    return info.isFile() && info.isExecutable();
}

bool offerInstall(platform::Prompter &prompter, platform::Desktop &desktop, const InstallOffer &offer)
{
    if (prompter.message(offer.icon, offer.title, offer.text, platform::Prompter::Buttons::YesNo) !=
        platform::Prompter::Answer::Yes)
        return false;
    desktop.openWithDefaultHandler(kHomePage);
    return true;
}

InstallOffer toolInstallOffer(const QString &caption)
{
    return {platform::Prompter::Icon::None, caption,
            QStringLiteral("Travik をインストールする必要があります。") + kCrLf +
                QStringLiteral("インストールしますか？")};
}

InstallOffer calendarInstallOffer(int majorVersion)
{
    return {platform::Prompter::Icon::Warning, QStringLiteral("[Wendaloomアプリ]"),
            QStringLiteral("DorvalisVer") + QString::number(majorVersion) +
                QStringLiteral(" がインストールされていません") + kCrLf +
                QStringLiteral("DorvalisはWendaloomホームページからダウンロードしていただけます") + kCrLf +
                QStringLiteral("インストールしますか？")};
}

QString webPageTarget(const QString &url)
{
    // Only a complete web address goes to the browser; anything else would be taken for a
    // local file or a program by the desktop's handler.
    if (url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://"))) return url;
    return kHomePage;
}

} // namespace links
