#pragma once
// What the address book does with the exchange files that come with key signals, as far as it
// needs no window: the postal code answer of the postal code search (Shift+F9).
#include <QString>

#include <optional>

namespace platform {
class Prompter;
}

namespace links {

struct PostalFill
{
    QString postalCode;
    bool setAddress = false; // Address1 becomes `address`
    QString address;
};

// Reads snpC.sys from the exchange folder. nullopt (nothing to do) when the file is missing or
// its postal code is empty. An address that the current Address1 contains but differs from is
// put in only when the user says Yes to the question.
std::optional<PostalFill> PostalCodeFromSearch(const QString &exchangeFolder, const QString &currentAddress1,
                                               platform::Prompter &prompter);

QString postalReplaceTitle(); // "Sarvonne-住所自動入力機能"
QString postalReplaceText(const QString &currentAddress1, const QString &newAddress);

} // namespace links
