#pragma once
// The programs of the family that the address book starts or signals, each an executable in the
// address book's own folder, and the install offer shown when one is missing; the print menu's
// items and the family programs behind them, in one table.
#include "platform/prompter.h"

#include <QString>
#include <QStringList>

#include <span>

namespace platform {
class Desktop;
}

namespace links {

// The maker's home page: the toolbar's home page button, the install offers and an entry
// without a usable web address open it.
inline const QString kHomePage = QStringLiteral("https://www.wendaloom.example/");

// The family's programs, one row each: what the address book starts, hands over and gets back.
enum class Sibling {
    Merovan,   // kusto: postcards and envelopes
    Quilmet,   // lextor: a document
    Pardeen,   // tarvo: postal transfer forms
    Holmira,   // pelka: parcel waybills
    Zentaru,   // dusmar: courier waybills
    Brisova,   // gravin: delivery notes
    Sarvonne,  // sinop: postal code search
    Fendrel,   // qzput: mail merge
    Dorvalis,  // rumo: the calendar
    DorvalisX, // rumox: the second calendar
    Shortcuts, // qzsc: the shortcut tool
    Travik,    // kolvo: CSV import and export
};

struct SiblingProgram
{
    Sibling id;
    QString displayName;       // the tool tip of its items, the install offer's name, the start of its window title
    QString executable;        // base name in the program's folder
    QStringList arguments;     // the arguments one start may take (one of them, or none when empty)
    QStringList handedFiles;   // exchange files written for it before it starts or is signalled
    QStringList returnedFiles; // exchange files it writes for the address book
};

// Every family program, in one table.
std::span<const SiblingProgram> siblingPrograms();
const SiblingProgram &siblingProgram(Sibling id);

// Shorthands for the rows their callers start.
const SiblingProgram &importExportTool(); // Travik, kolvo
const SiblingProgram &firstCalendar();    // Dorvalis, rumo
const SiblingProgram &secondCalendar();   // Dorvalis, rumox
const SiblingProgram &shortcutTool();     // qzsc

// A family program's main window title: its display name and "[Wendaloomアプリ]".
QString familyWindowTitle(const QString &displayName);

// programFolder + "/" + executable.
QString siblingPath(const QString &programFolder, const SiblingProgram &program);
// Whether the executable lies in the program's folder.
bool siblingPresent(const QString &programFolder, const SiblingProgram &program);

// What an install offer asks; the caller words it.
struct InstallOffer
{
    platform::Prompter::Icon icon = platform::Prompter::Icon::None;
    QString title;
    QString text;
};
// Asks with Yes and No; on Yes opens the maker's home page. True when the user said Yes.
bool offerInstall(platform::Prompter &prompter, platform::Desktop &desktop, const InstallOffer &offer);

// The offer of a print menu item or the postal code button whose program is missing: the
// program's display name (the item's tool tip), "Ver", the major version and the request.
InstallOffer familyInstallOffer(const QString &caption, const SiblingProgram &program,
                                int majorVersion = MARBELLO_VERSION_MAJOR);

// The offers of the tool launch and the calendar.
InstallOffer toolInstallOffer(const QString &caption);
InstallOffer calendarInstallOffer(int majorVersion = MARBELLO_VERSION_MAJOR);

// What the web page button of an entry opens: the field when it starts with "http://" or
// "https://" (lower case), else the maker's home page.
QString webPageTarget(const QString &url);

struct PrintMenuItem
{
    int index;                     // CommandVApp(index) / LabelVApp(index)
    QString heading;               // the LabelN heading the item stands under
    QString label;                 // LabelVApp caption; empty for the editor's postal code image
    const SiblingProgram *program; // the family program behind it; null for the address book's own printing
    QString argument;              // its command-line argument

    // The image's tool tip: the program's display name; empty for own items.
    QString toolTip() const { return program ? program->displayName : QString(); }
};

// Every item of the print menu in menu order, then the postal code search image of the editor (28).
std::span<const PrintMenuItem> printMenuItems();
// The item with this index, or null.
const PrintMenuItem *printMenuItem(int index);

// The first question of a print menu item.
QString printMarkedQuestionText();

} // namespace links
