#pragma once
// The built-in postal code lookup on the editor's PostalCode and Address1, used where the family's
// postal code search program is absent: code → address, or the code of an address, and the rule
// by which a found address replaces the one already typed.
#include "links/postal/postaltable.h"

#include <QString>

#include <functional>
#include <optional>

namespace platform {
class Prompter;
}

namespace links {

inline const QString kPostalFillTitle = QStringLiteral("住所自動入力");
inline const QString kPostalNotFound = QStringLiteral("該当する住所が見つかりません");

// An address handed in replaces Address1 without asking, except when Address1 is not empty,
// holds the new address and differs from it (the user has typed the block number after it):
// then the user is asked first.
bool AddressReplacementNeedsQuestion(const QString &current, const QString &replacement);
// "すでに住所が入力されています", an empty line, the current address, " を", the new address and
// " に置き換えますか？", lines ended by CR LF.
QString AddressReplacementQuestion(const QString &current, const QString &replacement);

// The two fields as the lookup leaves them, and where the focus goes.
struct PostalFields
{
    enum class Focus { PostalCode, Address1End };
    QString postalCode;
    QString address1;
    Focus focus = Focus::PostalCode;
};

// Picks one of several addresses of a code; nullopt when the user picks none.
using AddressChooser = std::function<std::optional<int>(const QList<postal::PostalAddress> &)>;

// Puts a found address into the fields: PostalCode takes its code as "100-0001", Address1 the
// address by the replacement rule (asking with Yes/No, No the default, no icon, titled
// kPostalFillTitle), and the focus goes to the end of Address1.
PostalFields ApplyPostalAddress(const postal::PostalAddress &found, const PostalFields &fields,
                                platform::Prompter &prompter);

// The 〒 button: with a PostalCode, its address (several: `choose` picks one); with an empty
// PostalCode and an Address1, the code of the longest address it begins with. Nothing found:
// kPostalNotFound (exclamation icon, titled `caption`) and the fields stay as they were. Both
// fields empty: the focus goes to PostalCode.
PostalFields FillPostalFields(const postal::PostalTable &table, const PostalFields &fields,
                              platform::Prompter &prompter, const QString &caption, const AddressChooser &choose);

} // namespace links
