/*
 * Fills PostalCode and Address1 from a PostalTable, code to address or address to code, and
 * returns new fields instead of changing the given ones. FillPostalFields chooses the direction
 * and the address, ApplyPostalAddress writes that address through the replacement rule, and the
 * Prompter alone talks to the user.
 */
#include "links/postalfill.h"

#include "links/postal/postalcode.h"
#include "platform/prompter.h"

namespace links {

bool AddressReplacementNeedsQuestion(const QString &current, const QString &replacement)
{
    // contains matches anywhere in the text: a current "東京都千代田区千代田1-1" with the replacement
    // "東京都千代田区千代田" asks first, while an empty, equal or unrelated current is replaced silently.
    return !current.isEmpty() && current.contains(replacement) && current != replacement;
}

QString AddressReplacementQuestion(const QString &current, const QString &replacement)
{
    return QStringLiteral("すでに住所が入力されています\r\n\r\n") + current + QStringLiteral("\r\n を\r\n") +
           replacement + QStringLiteral("\r\n に置き換えますか？");
}

PostalFields ApplyPostalAddress(const postal::PostalAddress &found, const PostalFields &fields,
                                platform::Prompter &prompter)
{
    PostalFields out = fields;
    out.postalCode = postal::FormatPostalCode(found.code);
    const QString address = found.address();
    // Short-circuit: the prompter is called only when the question is needed. The code and the
    // focus change even when the user answers No.
    if (!AddressReplacementNeedsQuestion(fields.address1, address) ||
        prompter.message(platform::Prompter::Icon::None, kPostalFillTitle,
                         AddressReplacementQuestion(fields.address1, address),
                         platform::Prompter::Buttons::YesNoDefaultNo) == platform::Prompter::Answer::Yes)
        out.address1 = address;
    out.focus = PostalFields::Focus::Address1End;
    return out;
}

PostalFields FillPostalFields(const postal::PostalTable &table, const PostalFields &fields,
                              platform::Prompter &prompter, const QString &caption, const AddressChooser &choose)
{
    auto notFound = [&] {
        prompter.message(platform::Prompter::Icon::Warning, caption, kPostalNotFound);
        return fields;
    };
    // A PostalCode wins over Address1 when both are filled, and whitespace alone counts as empty.
    if (!fields.postalCode.trimmed().isEmpty()) {
        const QList<postal::PostalAddress> found = table.addressesForCode(fields.postalCode);
        if (found.isEmpty())
            return notFound();
        qsizetype pick = 0;
        if (found.size() > 1) {
            const std::optional<int> chosen = choose ? choose(found) : std::nullopt;
            // No chooser, no choice or an index outside the list returns the fields unchanged,
            // with no message.
            if (!chosen || *chosen < 0 || *chosen >= found.size())
                return fields;
            pick = *chosen;
        }
        return ApplyPostalAddress(found[pick], fields, prompter);
    }
    if (!fields.address1.trimmed().isEmpty()) {
        const std::optional<postal::PostalAddress> found = table.codeForAddress(fields.address1);
        if (!found)
            return notFound();
        PostalFields out = fields;
        out.postalCode = postal::FormatPostalCode(found->code);
        out.focus = PostalFields::Focus::Address1End;
        return out;
    }
    PostalFields out = fields;
    out.focus = PostalFields::Focus::PostalCode;
    return out;
}

} // namespace links
