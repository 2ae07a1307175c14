/*
 * Turns the postal code search's answer file into what goes into the postal code and address
 * fields, asking the user only when a typed address holds more than the found one.
 */
#include "links/inbound.h"

#include "platform/prompter.h"
#include "store/exchangefiles.h"

namespace links {

QString postalReplaceTitle()
{
    return QStringLiteral("Sarvonne-住所自動入力機能");
}

QString postalReplaceText(const QString &current, const QString &address)
{
    const QString crLf = QStringLiteral("\r\n");
    return QStringLiteral("すでに住所が入力されています") + crLf + crLf + current + crLf + QStringLiteral(" を") +
           crLf + address + crLf + QStringLiteral(" に置き換えますか？");
}

std::optional<PostalFill> PostalCodeFromSearch(const QString &exchangeFolder, const QString &current,
                                               platform::Prompter &prompter)
{
    const auto answer = store::ReadPostalAnswer(exchangeFolder + QLatin1Char('/') + store::kPostalAnswerFile);
    // A postal code that is empty counts as no answer, even when an address came with it.
    if (!answer || answer->postalCode.isEmpty())
        return std::nullopt;
    PostalFill fill{answer->postalCode, false, answer->address};
    // Without an address only the postal code is filled, and the typed address stays.
    if (answer->address.isEmpty())
        return fill;
    // An address already typed that goes further than the found one (a block or building) is
    // kept unless the user wants it replaced.
    if (!current.isEmpty() && current.contains(answer->address) && current != answer->address) {
        // A typed "A 1-2" contains the found "A" and differs from it, so the user is asked, with
        // No as the default.
        fill.setAddress =
            prompter.message(platform::Prompter::Icon::None, postalReplaceTitle(),
                             postalReplaceText(current, answer->address),
                             platform::Prompter::Buttons::YesNoDefaultNo) == platform::Prompter::Answer::Yes;
        return fill;
    }
    fill.setAddress = true;
    return fill;
}

} // namespace links
