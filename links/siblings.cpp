/*
 * Holds two static tables, each built on first use: one row per family program, with its
 * executable and exchange files, and the print menu, whose items point into the first table.
 * Lookups scan these tables by id or by menu index. Further helpers build the path and the
 * presence check that come before starting a sibling, and the texts of the install offers, which
 * offerInstall shows before opening the home page. webPageTarget decides what an entry's web
 * button opens.
 */
#include "links/siblings.h"

#include "platform/desktop.h"
#include <QFileInfo>
#include <array>

namespace links {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kDorvalis = QStringLiteral("Dorvalis");
} // namespace

namespace {

// Shared by the six print programs, which all get the same two exchange files.
const QStringList kPrintFiles{QStringLiteral("tiv5.sys"), QStringLiteral("qzTivNList.sys")};

const std::array<SiblingProgram, 12> &programs()
{
    // Built once on the first call, and its order is the order siblingPrograms() gives. Each of
    // the twelve Sibling values has exactly one row, and siblingProgram relies on that. Dorvalis
    // and DorvalisX share a display name, so their offers and titles read the same, and Shortcuts
    // has no display name at all.
    static const std::array<SiblingProgram, 12> rows = {{
        {Sibling::Merovan,
         QStringLiteral("Merovan"),
         QStringLiteral("kusto"),
         {QStringLiteral("vapp5")},
         kPrintFiles,
         {}},
        {Sibling::Quilmet,
         QStringLiteral("Quilmet"),
         QStringLiteral("lextor"),
         {QStringLiteral("vapp5")},
         kPrintFiles,
         {}},
        {Sibling::Pardeen,
         QStringLiteral("Pardeen"),
         QStringLiteral("tarvo"),
         {QStringLiteral("vapp5a"), QStringLiteral("vapp5d")},
         kPrintFiles,
         {}},
        {Sibling::Holmira,
         QStringLiteral("Holmira"),
         QStringLiteral("pelka"),
         {QStringLiteral("vapp5a"), QStringLiteral("vapp5d"), QStringLiteral("vapp5c")},
         kPrintFiles,
         {}},
        {Sibling::Zentaru,
         QStringLiteral("Zentaru"),
         QStringLiteral("dusmar"),
         {QStringLiteral("vapp5")},
         kPrintFiles,
         {}},
        {Sibling::Brisova,
         QStringLiteral("Brisova"),
         QStringLiteral("gravin"),
         {QStringLiteral("vapp5")},
         kPrintFiles,
         {}},
        // The caption, ">>>" and the postal code, or the caption alone, as one argument.
        {Sibling::Sarvonne, QStringLiteral("Sarvonne"), QStringLiteral("sinop"), {}, {}, {QStringLiteral("snpC.sys")}},
        // "vapp5" with qzput.sys, or "vapp5-" and the two-digit group number.
        {Sibling::Fendrel,
         QStringLiteral("Fendrel"),
         QStringLiteral("qzput"),
         {QStringLiteral("vapp5")},
         {QStringLiteral("qzput.sys")},
         {}},
        {Sibling::Dorvalis,
         kDorvalis,
         QStringLiteral("rumo"),
         {},
         {QStringLiteral("pSelect.sys")},
         {QStringLiteral("pSelectCW.sys"), QStringLiteral("pSelectCWreq.sys")}},
        {Sibling::DorvalisX,
         kDorvalis,
         QStringLiteral("rumox"),
         {},
         {QStringLiteral("pSelect.sys")},
         {QStringLiteral("pSelectCW.sys"), QStringLiteral("pSelectCWreq.sys")}},
        {Sibling::Shortcuts, QString(), QStringLiteral("qzsc"), {}, {}, {}},
        {Sibling::Travik, QStringLiteral("Travik"), QStringLiteral("kolvo"), {}, {}, {}},
    }};
    return rows;
}

} // namespace

std::span<const SiblingProgram> siblingPrograms()
{
    return programs();
}

const SiblingProgram &siblingProgram(Sibling id)
{
    // Linear scan over the rows, where the first row with the id wins.
    for (const SiblingProgram &p : programs())
        if (p.id == id)
            return p;
    return programs().front(); // every id has its row
}

const SiblingProgram &importExportTool()
{
    return siblingProgram(Sibling::Travik);
}

const SiblingProgram &firstCalendar()
{
    return siblingProgram(Sibling::Dorvalis);
}

const SiblingProgram &secondCalendar()
{
    return siblingProgram(Sibling::DorvalisX);
}

const SiblingProgram &shortcutTool()
{
    return siblingProgram(Sibling::Shortcuts);
}

QString familyWindowTitle(const QString &displayName)
{
    // The name is followed directly by the bracketed suffix, with no space between them.
    return displayName + QStringLiteral("[Wendaloomアプリ]");
}

QString siblingPath(const QString &programFolder, const SiblingProgram &program)
{
    // No existence check: "/opt/marbello" and kusto give "/opt/marbello/kusto" whether or not that
    // file is there.
    return programFolder + QLatin1Char('/') + program.executable;
}

bool siblingPresent(const QString &programFolder, const SiblingProgram &program)
{
    const QFileInfo info(siblingPath(programFolder, program));
    // A directory, or a file without execute permission, of that name counts as absent.
    return info.isFile() && info.isExecutable();
}

bool offerInstall(platform::Prompter &prompter, platform::Desktop &desktop, const InstallOffer &offer)
{
    // Any answer but Yes returns false and opens nothing.
    if (prompter.message(offer.icon, offer.title, offer.text, platform::Prompter::Buttons::YesNo) !=
        platform::Prompter::Answer::Yes)
        return false;
    desktop.openWithDefaultHandler(kHomePage);
    return true;
}

InstallOffer familyInstallOffer(const QString &caption, const SiblingProgram &program, int majorVersion)
{
    // With Merovan and majorVersion 5 the text is "MerovanVer5 をインストールする必要があります。", then CR LF,
    // then "インストールしますか？", and the caption is the title.
    return {platform::Prompter::Icon::None, caption,
            program.displayName + QStringLiteral("Ver") + QString::number(majorVersion) +
                QStringLiteral(" をインストールする必要があります。") + kCrLf +
                QStringLiteral("インストールしますか？")};
}

InstallOffer toolInstallOffer(const QString &caption)
{
    // Unlike the family offer, the name here is fixed and carries no version.
    return {platform::Prompter::Icon::None, caption,
            QStringLiteral("Travik をインストールする必要があります。") + kCrLf +
                QStringLiteral("インストールしますか？")};
}

InstallOffer calendarInstallOffer(int majorVersion)
{
    // Uses the warning icon and a fixed title instead of a caller's caption, and puts a line on
    // where to download between the notice and the question.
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
    if (url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://")))
        return url;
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
    // Pointers into the static programs() table, which lasts for the whole run, so the items may
    // keep them. These lookups run on each call, but items is initialised only once.
    auto *kusto = &siblingProgram(Sibling::Merovan);
    auto *lextor = &siblingProgram(Sibling::Quilmet);
    auto *gravin = &siblingProgram(Sibling::Brisova);
    auto *tarvo = &siblingProgram(Sibling::Pardeen);
    auto *pelka = &siblingProgram(Sibling::Holmira);
    auto *dusmar = &siblingProgram(Sibling::Zentaru);
    // Menu order, not index order, since the indexes jump (17, 18, 5, 19…). Items 18 and 19 have
    // no program and print within the address book, and item 28 has no heading, label or argument.
    static const std::array<PrintMenuItem, 12> items = {{
        {17, kAddressing, QStringLiteral("各種はがき・封筒への宛名書き"), kusto, QStringLiteral("vapp5")},
        {18, kAddressing, QStringLiteral("宛名ラベル・タックシール"), nullptr, QString()},
        {5, kAddressing, QStringLiteral("ワープロの文頭へデータ挿入"), lextor, QStringLiteral("vapp5")},
        {19, kData, QStringLiteral("A4紙へデータ　印刷"), nullptr, QString()},
        {16, kDelivery, QStringLiteral("A4紙へ納品書　印刷"), gravin, QStringLiteral("vapp5")},
        {0, kTransfer, QStringLiteral("通常払込み（青・赤）"), tarvo, QStringLiteral("vapp5a")},
        {11, kTransfer, QStringLiteral("電信払込み・電信振替（青・赤）"), tarvo, QStringLiteral("vapp5d")},
        {12, kWaybill, QStringLiteral("ゆうパック送り状【普通連票】"), pelka, QStringLiteral("vapp5a")},
        {13, kWaybill, QStringLiteral("ゆうパック送り状【代引連票】"), pelka, QStringLiteral("vapp5d")},
        {14, kWaybill, QStringLiteral("ゆうパック送り状【着払連票】"), pelka, QStringLiteral("vapp5c")},
        {15, kWaybill, QStringLiteral("クロネコ送り状（普通・クール・コレクト）"), dusmar, QStringLiteral("vapp5")},
        {28, QString(), QString(), &siblingProgram(Sibling::Sarvonne), QString()},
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
    // Searches by the index field, not by position: printMenuItem(5) is the third row, and an
    // index the table lacks, such as 1, gives null.
    for (const PrintMenuItem &item : table())
        if (item.index == index)
            return &item;
    return nullptr;
}

QString printMarkedQuestionText()
{
    // The question, an empty line, then one line on what Yes prints and one on what No prints,
    // joined by CR LF.
    return QStringLiteral("チェックONのデータを連続印刷しますか？") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("[は　い]をクリックするとリストのチェックが■ONのデータをすべて印刷") +
           QStringLiteral("\r\n") + QStringLiteral("[いいえ]をクリックすると前画面で表示されていた1件のみを印刷");
}

} // namespace links
