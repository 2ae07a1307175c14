#pragma once
// Postal codes as people type them ("〒100-0001", "１００－０００１", "1000001") and as the
// address book shows them ("100-0001"), and the folding that lets a typed address meet the
// table's spelling (full-width digits, ヶ for ケ, blanks).
#include <QByteArray>
#include <QList>
#include <QString>

namespace links::postal {

// The seven digits of a postal code, or an empty text when the input is not one: a leading
// "〒" and blanks are dropped, full-width digits count as digits, and one dash of any kind
// ("-", "－", "ー", "―", "‐", "−", "–", "—", all of store::kDashes) may stand between the third
// and fourth digit.
QString NormalizePostalCode(const QString &text);

// The digits a search for part of a code uses: the same forms as NormalizePostalCode, one to
// seven digits, dashes anywhere. Empty when the text holds anything else.
QString PostalCodeDigits(const QString &text);

// "1000001" → "100-0001"; other texts unchanged.
QString FormatPostalCode(const QString &digits);

// The form in which addresses are compared, as UTF-8: compatibility forms folded (full-width
// letters and digits to ASCII, half-width kana to full width), ヶ and ヵ as ケ and カ, blanks
// removed.
QByteArray AddressKey(const QString &address);
// The same folding on UTF-8 text that is already in the table's full-width spelling, without
// decoding it: full-width ASCII to ASCII, ヶ ヵ to ケ カ, blanks removed. Appends to `out`.
void AppendAddressKey(const char *utf8, qsizetype size, QByteArray &out);

} // namespace links::postal
