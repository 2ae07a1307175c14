#pragma once
// A run of address sides: every entry of a list on its own card, through any Printer (the
// preview, a CUPS printer, a PDF file, the recording double). Also the command line's
// "print postcards GROUP ..." and "print postcard GROUP NAME ...", as a function of parsed
// arguments so the program's argument table only has to hand them over with the PDF back end.
#include "print/addresslayout.h"
#include "print/printer.h"
#include "store/record.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace print {

struct PostcardJob
{
    PostcardOptions options;
    QStringList recordPaths;                    // in print order
    std::optional<store::AddressRecord> sender; // left off when empty
};

struct PostcardPrintResult
{
    bool ok = false;
    QString error; // why the job could not start or end, in Japanese
    int cards = 0;
    QStringList notes; // "氏名: note" per card with something to say
    QString missingCharacters;
};

PageSetup postcardPageSetup(PostcardForm form);

// Whether item 17 of the print menu opens the built-in address printer: when the family's
// postcard program ("kusto") is not in the program's folder. With it there, the hand-off stays.
bool builtInAddressPrinterServes(const QString &programFolder);

// Characters of the job's cards the font cannot show, each once (asked before printing).
QString missingCharactersOfJob(const PostcardJob &job);

PostcardPrintResult printPostcards(const PostcardJob &job, Printer &printer);
// The cards alone on a printer whose document is already begun (a preview, a job run by the
// printer dialog's caller); nothing is begun or ended. ok is true when there was a card.
PostcardPrintResult drawPostcards(const PostcardJob &job, Printer &printer);

struct PostcardCommand
{
    bool single = false; // "postcard": the named entries; "postcards": the marked ones
    QString group;       // a group's name or its number
    QStringList names;   // with single
    PostcardForm form = PostcardForm::Hagaki;
    QString pdfPath;
    QString printerName; // a CUPS queue instead of the PDF file
    QString sender;      // "GROUP/NAME", empty for none
};

// Parses the words after "print": "postcards GROUP --form F --pdf OUT [--sender G/N]" or
// "postcard GROUP NAME... --form F --pdf OUT [--sender G/N]" (or "--printer QUEUE" for "--pdf").
// nullopt with a message on error.
std::optional<PostcardCommand> parsePostcardCommand(const QStringList &words, QString *error);

// The group a command names: a group name of the group list, or a number 0..59; -1 if none.
int resolveGroup(const QString &dataRoot, const QString &group);

struct PostcardCommandResult
{
    int exitCode = 0; // 0 printed, 1 failed
    QString message;  // for the terminal, in Japanese
};

// Prints the command's cards on a printer the caller has made for cmd.pdfPath or cmd.printerName.
PostcardCommandResult runPostcardCommand(const PostcardCommand &cmd, const QString &dataRoot, Printer &printer);

} // namespace print
