/*
 * Builds mail links and the merge program's exchange file for single and broadcast mails.
 * BroadcastMail and SingleMail first offer the merge program when it is present, and otherwise go
 * to the default mail handler. PlainBroadcast collects the stored addresses of checked entries
 * through RecipientBatcher. It opens one mailto link for each batch that outgrows the limit, and
 * then one for the rest. mailtoSafe percent-encodes the few characters that would break a mailto
 * link.
 */
#include "links/mail.h"

#include "links/siblings.h"
#include "platform/desktop.h"
#include "platform/prompter.h"
#include "store/recordnames.h"
#include "store/textforms.h"

namespace links {

namespace {

const QString kMergeTitle = QStringLiteral("メール");
const QString kMergeNote = QStringLiteral(" ※あらかじめ Fendrel で差し込み本文を作成しておく必要があります");
const QString kBroadcastTitle = QStringLiteral("メール一斉送信"); // the tool tip of CommandOp(12)

// Only these four characters and whitespace are encoded; other characters, non-ASCII ones
// included, pass unchanged.
bool unsafeInMailto(QChar c)
{
    return c == QLatin1Char('&') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('%') ||
           c.isSpace();
}

bool mergeProgramPresent(const MailEnvironment &env)
{
    return siblingPresent(env.programFolder, siblingProgram(Sibling::Fendrel));
}

bool startMergeProgram(MailEnvironment &env, const QString &argument)
{
    const SiblingProgram &qzput = siblingProgram(Sibling::Fendrel);
    return env.desktop.startProgram(siblingPath(env.programFolder, qzput), {argument});
}

} // namespace

QString mailtoSafe(const QString &address)
{
    QString out;
    out.reserve(address.size());
    for (const QChar c : address) {
        if (!unsafeInMailto(c)) {
            out += c;
            continue;
        }
        // Each UTF-8 byte becomes % and two upper-case hex digits: a space gives "%20" and "&"
        // gives "%26".
        for (const char byte : QString(c).toUtf8())
            out += QLatin1Char('%') + QString::number(uchar(byte), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return out;
}

QString broadcastMailto(MailVisibility visibility, const QString &list)
{
    QStringList safe;
    // An empty list gives no recipient at all, since split would otherwise yield one empty
    // address.
    if (!list.isEmpty())
        for (const QString &address : list.split(QLatin1Char(',')))
            safe << mailtoSafe(address);
    // Cc with "a@x,b@y" gives "mailto:?cc=a@x,b@y"; the joining commas are not encoded.
    return QStringLiteral("mailto:") +
           (visibility == MailVisibility::Cc ? QStringLiteral("?cc=") : QStringLiteral("?bcc=")) +
           safe.join(QLatin1Char(','));
}

QString singleMailto(const QString &address)
{
    return QStringLiteral("mailto:") + mailtoSafe(address);
}

std::optional<QString> RecipientBatcher::add(const QString &address)
{
    // Only the addresses after the first pass through toHalfWidth.
    if (list_.isEmpty())
        list_ = address;
    else
        list_ += QLatin1Char(',') + store::toHalfWidth(address);
    // The cut comes only after an address has pushed the list past limit_. The returned batch
    // therefore includes that last address, and the list starts empty again.
    if (list_.size() <= limit_)
        return std::nullopt;
    QString batch;
    batch.swap(list_);
    return batch;
}

QString storedMailAddress(const QString &recordPath)
{
    // A file that cannot be read adds no address.
    const std::optional<QStringList> lines = store::readTextLines(recordPath);
    if (!lines || lines->size() < 9)
        return QString();
    return lines->at(8);
}

QStringList qzputLines(const store::AddressRecord &record)
{
    QStringList lines;
    // Fields PostalCode through Data10 go one per line. The memo follows, split at CR LF into as
    // many lines as it holds, and then ten empty lines.
    for (int i = store::PostalCode; i <= store::Data10; ++i)
        lines << record[i];
    lines += record[store::Memo1].split(QStringLiteral("\r\n"));
    for (int i = 0; i < 10; ++i)
        lines << QString();
    return lines;
}

store::WriteResult WriteQzput(const QString &exchangeFolder, const store::AddressRecord &record)
{
    // As with tiv5.sys, a character code page 932 cannot hold goes over as "?".
    return store::writeTextLines(exchangeFolder + QLatin1Char('/') + kQzputFileName, qzputLines(record),
                                 store::Lossy::Allow);
}

QString mergeBroadcastArgument(int group)
{
    // Group 3 gives "vapp5-03"; a group of 100 or more keeps all its digits.
    return QStringLiteral("vapp5-") + QStringLiteral("%1").arg(group, 2, 10, QLatin1Char('0'));
}

void BroadcastMail(MailEnvironment &env)
{
    using platform::Prompter;
    // The question comes only when the merge program is present. No, or a missing program, both
    // lead to PlainBroadcast.
    if (mergeProgramPresent(env) && env.prompter.message(Prompter::Icon::None, kMergeTitle,
                                                         QStringLiteral("チェックONのデータを差し込み送信しますか？") +
                                                             QStringLiteral("\r\n") + kMergeNote,
                                                         Prompter::Buttons::YesNo) == Prompter::Answer::Yes) {
        startMergeProgram(env, mergeBroadcastArgument(env.currentGroup()));
        return;
    }
    PlainBroadcast(env);
}

void PlainBroadcast(MailEnvironment &env)
{
    using platform::Prompter;
    // Without rereadEntries, the question is still asked and a single mail without recipients
    // opens.
    const QStringList entries = env.rereadEntries ? env.rereadEntries() : QStringList();
    const MailVisibility visibility =
        env.prompter.message(Prompter::Icon::Question, QStringLiteral("メール送信"),
                             QStringLiteral("送信先アドレスを公開（CC送信）しますか？") + QStringLiteral("\r\n") +
                                 QStringLiteral("[いいえ]をクリックするとBCC送信で送ります"),
                             Prompter::Buttons::YesNo) == Prompter::Answer::Yes
            ? MailVisibility::Cc
            : MailVisibility::Bcc;
    auto busy = [&env](bool on) {
        if (env.busy)
            env.busy(on);
    };
    const QString folder = env.groupFolder();
    RecipientBatcher batcher;
    bool noticeShown = false;
    busy(true);
    for (const QString &entry : entries) {
        // Only entries whose name starts with the checked mark count, and the entry name is also
        // the record's file name in the group folder.
        if (!entry.startsWith(store::kChecked))
            continue;
        const QString address = storedMailAddress(folder + QLatin1Char('/') + entry);
        if (address.isEmpty())
            continue;
        const std::optional<QString> batch = batcher.add(address);
        if (!batch)
            continue;
        // The busy state is lifted while the notice and the mail program are up. The notice
        // appears once, however many batches follow.
        busy(false);
        if (!noticeShown) {
            env.prompter.message(Prompter::Icon::Information, kBroadcastTitle,
                                 QStringLiteral("送信先が多いため分割します"), Prompter::Buttons::Ok);
            noticeShown = true;
        }
        env.desktop.openWithDefaultHandler(broadcastMailto(visibility, *batch));
        busy(true);
    }
    busy(false);
    // The last list goes too, also when empty: the mail program opens a message without recipients.
    env.desktop.openWithDefaultHandler(broadcastMailto(visibility, batcher.rest()));
}

void SingleMail(MailEnvironment &env)
{
    using platform::Prompter;
    const store::AddressRecord record = env.editorRecord();
    if (mergeProgramPresent(env) &&
        env.prompter.message(Prompter::Icon::None, kMergeTitle,
                             QStringLiteral("本文へデータを差し込みますか？") + QStringLiteral("\r\n") + kMergeNote,
                             Prompter::Buttons::YesNo) == Prompter::Answer::Yes) {
        // The file is complete on disk before the program starts.
        WriteQzput(env.exchangeFolder, record);
        // WriteQzput's result is not checked, so the merge program starts even when the file could
        // not be written.
        startMergeProgram(env, QStringLiteral("vapp5"));
        return;
    }
    // On No, or without the merge program, the editor's Mail field opens in the default handler
    // with only the unsafe characters encoded.
    env.desktop.openWithDefaultHandler(singleMailto(record[store::Mail]));
}

} // namespace links
