#include "links/siblings.h"

#include "platform/desktop.h"
#include <QFileInfo>
#include <array>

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


namespace {

const QString kAddressing = QStringLiteral("●宛名書き　印刷");
const QString kData = QStringLiteral("●データ（一覧）　印刷");
const QString kDelivery = QStringLiteral("●納品書　印刷");
const QString kTransfer = QStringLiteral("●郵便振替用紙　印刷");
const QString kWaybill = QStringLiteral("●送り状　印刷");

const std::array<PrintMenuItem, 12> &table()
{
    static const std::array<PrintMenuItem, 12> items = {{
        {17, kAddressing, QStringLiteral("各種はがき・封筒への宛名書き"), QStringLiteral("Merovan"), QStringLiteral("kusto"),
         QStringLiteral("vapp5")},
        {18, kAddressing, QStringLiteral("宛名ラベル・タックシール"), QString(), QString(), QString()},
        {5, kAddressing, QStringLiteral("ワープロの文頭へデータ挿入"), QStringLiteral("Quilmet"), QStringLiteral("lextor"),
         QStringLiteral("vapp5")},
        {19, kData, QStringLiteral("A4紙へデータ　印刷"), QString(), QString(), QString()},
        {16, kDelivery, QStringLiteral("A4紙へ納品書　印刷"), QStringLiteral("Brisova"), QStringLiteral("gravin"),
         QStringLiteral("vapp5")},
        {0, kTransfer, QStringLiteral("通常払込み（青・赤）"), QStringLiteral("Pardeen"), QStringLiteral("tarvo"),
         QStringLiteral("vapp5a")},
        {11, kTransfer, QStringLiteral("電信払込み・電信振替（青・赤）"), QStringLiteral("Pardeen"), QStringLiteral("tarvo"),
         QStringLiteral("vapp5d")},
        {12, kWaybill, QStringLiteral("ゆうパック送り状【普通連票】"), QStringLiteral("Holmira"), QStringLiteral("pelka"),
         QStringLiteral("vapp5a")},
        {13, kWaybill, QStringLiteral("ゆうパック送り状【代引連票】"), QStringLiteral("Holmira"), QStringLiteral("pelka"),
         QStringLiteral("vapp5d")},
        {14, kWaybill, QStringLiteral("ゆうパック送り状【着払連票】"), QStringLiteral("Holmira"), QStringLiteral("pelka"),
         QStringLiteral("vapp5c")},
        {15, kWaybill, QStringLiteral("クロネコ送り状（普通・クール・コレクト）"), QStringLiteral("Zentaru"),
         QStringLiteral("dusmar"), QStringLiteral("vapp5")},
        {28, QString(), QString(), QStringLiteral("Sarvonne"), QStringLiteral("sinop"), QString()},
    }};
    return items;
}

} // namespace

std::span<const PrintMenuItem> printMenuItems()
{
    return table();
}

const PrintMenuItem *printMenuItem(int index)
{
    for (const PrintMenuItem &item : table())
        if (item.index == index)
            return &item;
    return nullptr;
}

QString installOfferText(const QString &toolTip, int majorVersion)
{
    return toolTip + QStringLiteral("Ver") + QString::number(majorVersion) +
           QStringLiteral(" をインストールする必要があります。") + QStringLiteral("\r\n") +
           QStringLiteral("インストールしますか？");
}

QString printMarkedQuestionText()
{
    return QStringLiteral("チェックONのデータを連続印刷しますか？") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("[は　い]をクリックするとリストのチェックが■ONのデータをすべて印刷") + QStringLiteral("\r\n") +
           QStringLiteral("[いいえ]をクリックすると前画面で表示されていた1件のみを印刷");
}

} // namespace links
