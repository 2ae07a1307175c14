#pragma once
// Mail from the address book: the broadcast to the marked entries of the current group and the
// mail to the entry in the editor. The mail-merge program of the family (Fendrel, qzput) is
// offered when it is installed; otherwise a "mailto:" address goes to the user's own mail
// program through the desktop's default handler. The address book never sends mail itself.
#include "store/record.h"
#include "store/textfile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {
class Prompter;
class Desktop;
} // namespace platform

namespace links {

inline const QString kQzputFileName = QStringLiteral("qzput.sys");
// A recipient list is closed and sent once it grows past this many characters.
inline constexpr int kRecipientListLimit = 1500;

enum class MailVisibility { Cc, Bcc };

// An address with every character that would change the meaning of a "mailto:" address (a "&",
// "?", "#", "%" or a blank) percent-encoded; everything else stays as it is.
QString mailtoSafe(const QString &address);
// "mailto:?cc=" or "mailto:?bcc=" and the list, each address made safe.
QString broadcastMailto(MailVisibility visibility, const QString &list);
// "mailto:" and the one address, made safe.
QString singleMailto(const QString &address);

// Gathers the addresses of a broadcast into lists of at most one batch each: the first address
// of a list as it is, the others after a "," in half-width characters. add() gives the list back
// once it has grown past the limit (the address that made it pass ends it).
class RecipientBatcher
{
public:
    explicit RecipientBatcher(int limit = kRecipientListLimit) : limit_(limit) {}
    std::optional<QString> add(const QString &address);
    // What the list holds at the end, possibly nothing.
    QString rest() const { return list_; }

private:
    int limit_;
    QString list_;
};

// The Mail field of a record file as stored (its ninth line); empty when the file cannot be
// read or is shorter.
QString storedMailAddress(const QString &recordPath);

// qzput.sys: the editor's fields PostalCode to Data10 as shown (commas kept), Memo1 with its own
// line breaks, then ten empty lines.
QStringList qzputLines(const store::AddressRecord &record);
store::WriteResult WriteQzput(const QString &exchangeFolder, const store::AddressRecord &record);

// The mail-merge program's command-line argument for a broadcast: "vapp5-" and the group number
// in two digits.
QString mergeBroadcastArgument(int group);

struct MailEnvironment
{
    platform::Prompter &prompter;
    platform::Desktop &desktop;
    QString programFolder;
    QString exchangeFolder;
    // The current group: its number (position in the group list) and folder.
    std::function<int()> currentGroup;
    std::function<QString()> groupFolder;
    // Re-reads the current group's list of entries and gives it.
    std::function<QStringList()> rereadEntries;
    // The editor's values, saved or not.
    std::function<store::AddressRecord()> editorRecord;
    // The hourglass while the group is read (true), the usual pointer again (false).
    std::function<void(bool)> busy;
};

// CommandOp(12): the mail-merge offer when it is installed, else (or when declined) the plain
// broadcast.
void BroadcastMail(MailEnvironment &env);
// The plain broadcast: the CC question, then the marked entries' addresses in batches.
void PlainBroadcast(MailEnvironment &env);
// CommandOp(21): qzput.sys and the mail-merge program, or a mail to the editor's Mail field.
void SingleMail(MailEnvironment &env);

} // namespace links
