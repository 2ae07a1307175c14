// Mail: the mailto: addresses, the recipient batches, qzput.sys, and the broadcast and single
// mail with and without the mail-merge program.
#include "links/mail.h"
#include "links/siblings.h"
#include "platform/testing/recordingdesktop.h"
#include "platform/testing/scriptedprompter.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using platform::Prompter;

namespace {

TEST(MailAddress, CharactersThatWouldChangeTheRecipientsAreEncoded)
{
    struct Case
    {
        const char16_t *address;
        const char16_t *single;
    };
    const std::vector<Case> cases = {
        {u"taro@example.jp", u"mailto:taro@example.jp"},
        {u"", u"mailto:"},
        {u"a&cc=b@x.jp", u"mailto:a%26cc=b@x.jp"},
        {u"a?bcc=evil@x.jp", u"mailto:a%3Fbcc=evil@x.jp"},
        {u"a#b@x.jp", u"mailto:a%23b@x.jp"},
        {u"100%@x.jp", u"mailto:100%25@x.jp"},
        {u"a b@x.jp", u"mailto:a%20b@x.jp"},
        {u"a\u3000b@x.jp", u"mailto:a%E3%80%80b@x.jp"},
        {u"山田@例え.jp", u"mailto:山田@例え.jp"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.address).toStdString());
        EXPECT_EQ(links::singleMailto(QString::fromUtf16(c.address)), QString::fromUtf16(c.single));
    }
    // broadcastMailto puts the whole comma list in one cc or bcc header after "?". Commas between
    // addresses stay, while & inside an address is encoded. An empty list still gives
    // "mailto:?bcc=".
    EXPECT_EQ(links::broadcastMailto(links::MailVisibility::Cc, QStringLiteral("a@x.jp,b&c@y.jp")),
              QStringLiteral("mailto:?cc=a@x.jp,b%26c@y.jp"));
    EXPECT_EQ(links::broadcastMailto(links::MailVisibility::Bcc, QString()), QStringLiteral("mailto:?bcc="));
}

// An address of exactly n characters.
QString addressOf(int n, int k)
{
    // Padding with 'a' makes the total exactly n. With n=100 and k=7, the head "u7" is 2
    // characters, the tail is 5, and 93 'a's fill the rest.
    const QString tail = QStringLiteral("@x.jp");
    const QString head = QStringLiteral("u") + QString::number(k);
    return head + QString(n - head.size() - tail.size(), QLatin1Char('a')) + tail;
}

// The default limit is 1500. add returns a list once the comma-joined length passes the limit, and
// the address that passed it stays in that list. Fourteen 100-character addresses make 1413, and
// the fifteenth makes 1514. So lists close at addresses 14 and 29, and addresses 30 and 31 remain
// in rest().
TEST(RecipientBatcher, ListsCloseWithTheAddressThatPassesTheLimit)
{
    // 100 characters each: 15 addresses and 14 commas make 1514, the first list past 1500.
    links::RecipientBatcher b;
    QStringList closed;
    for (int k = 0; k < 32; ++k)
        if (const auto batch = b.add(addressOf(100, k)))
            closed << *batch;
    ASSERT_EQ(closed.size(), 2);
    EXPECT_EQ(closed[0].size(), 1514);
    EXPECT_TRUE(closed[0].endsWith(addressOf(100, 14)));
    EXPECT_TRUE(closed[1].startsWith(addressOf(100, 15) + QLatin1Char(',')));
    EXPECT_TRUE(closed[1].endsWith(addressOf(100, 29)));
    EXPECT_EQ(b.rest(), addressOf(100, 30) + QLatin1Char(',') + addressOf(100, 31));

    // Exactly 1500 stays; one character more closes it, and the rest is empty.
    links::RecipientBatcher edge;
    // A length of exactly 1500 does not close the list. Adding "b" makes 1500 + 1 comma + 1 =
    // 1502, which closes it with nothing left over.
    EXPECT_FALSE(edge.add(QString(1500, QLatin1Char('a'))));
    const auto batch = edge.add(QStringLiteral("b"));
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->size(), 1502);
    EXPECT_EQ(edge.rest(), QString());
}

// With a limit of 20, the first address of a list is kept as given, and each address after a comma
// is converted to half-width. The half-width form is also 9 characters, so the lengths run 9, 19,
// then 29, which closes the list on the third address.
TEST(RecipientBatcher, OnlyAddressesAfterACommaBecomeHalfWidth)
{
    links::RecipientBatcher b(20);
    const QString wide = QStringLiteral("ｔａｒｏ＠ｘ．ｊｐ"); // 9 characters
    EXPECT_FALSE(b.add(wide));
    const auto first = b.add(wide); // 19 characters: not yet
    EXPECT_FALSE(first);
    const auto closed = b.add(wide);
    ASSERT_TRUE(closed);
    EXPECT_EQ(*closed, wide + QStringLiteral(",taro@x.jp,taro@x.jp"));
    // The fourth address starts a new list and stays full-width, because it follows no comma.
    EXPECT_FALSE(b.add(wide));
    EXPECT_EQ(b.rest(), wide); // the first of the next list as stored
}

// WriteQzput writes qzput.sys into the folder as CP932. It holds the 20 fields from PostalCode to
// Data10 as stored, then Memo1 split at CRLF into lines, then ten empty lines. Lines end in CRLF,
// including the last. Memo2 and the honorific do not appear in the expected bytes.
TEST(Qzput, FieldsAsShownTheMemoLinesAndTenEmptyLines)
{
    testsupport::TempDir dir;
    store::AddressRecord r;
    r[store::PostalCode] = QStringLiteral("100-0001");
    r[store::Address1] = QStringLiteral("東京都,千代田区");
    r[store::Name1] = QStringLiteral("山田太郎");
    r[store::Mail] = QStringLiteral("taro@example.jp");
    r[store::Data10] = QStringLiteral("十");
    r[store::IndexMark] = QStringLiteral("や");
    r[store::Memo1] = QStringLiteral("一\r\n二\r\n三");
    r[store::Memo2] = QStringLiteral("渡さない");
    r.honorific1 = QStringLiteral("様");
    // The folder is passed with the last character of the temp path dropped, the same way the
    // Mailer fixture passes its folders.
    ASSERT_TRUE(links::WriteQzput(dir.path(QString()).chopped(1), r).ok());
    QStringList lines;
    for (int i = store::PostalCode; i <= store::Data10; ++i)
        lines << r[i];
    EXPECT_EQ(lines.size(), 20);
    lines << QStringLiteral("一") << QStringLiteral("二") << QStringLiteral("三");
    for (int i = 0; i < 10; ++i)
        lines << QString();
    EXPECT_EQ(dir.readBytes(QStringLiteral("qzput.sys")),
              testsupport::cp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    // A comma inside a field stays within that field's line.
    EXPECT_TRUE(
        dir.readBytes(QStringLiteral("qzput.sys")).contains(testsupport::cp932(QStringLiteral("東京都,千代田区"))));
}

TEST(Qzput, GroupNumberInTwoDigits)
{
    // The group number follows "vapp5-" padded to two digits, so 0 becomes 00.
    EXPECT_EQ(links::mergeBroadcastArgument(7), QStringLiteral("vapp5-07"));
    EXPECT_EQ(links::mergeBroadcastArgument(0), QStringLiteral("vapp5-00"));
    EXPECT_EQ(links::mergeBroadcastArgument(12), QStringLiteral("vapp5-12"));
}

// This fixture holds three temp folders: exchange, where qzput.sys is written; programs, where the
// qzput program is placed; and group, which holds one record file per entry. It also counts entry
// rereads and records busy calls in order.
struct Mailer
{
    testsupport::TempDir exchange;
    testsupport::TempDir programs;
    testsupport::TempDir group;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    QStringList entries;
    store::AddressRecord editor;
    int rereads = 0;
    QStringList busy; // "on" / "off"

    links::MailEnvironment env()
    {
        // The callbacks report group 7, give the group folder and editor record, return the
        // entries while counting each reread, and log each busy switch as "on" or "off".
        links::MailEnvironment e{prompter, desktop, programs.path(QString()).chopped(1),
                                 exchange.path(QString()).chopped(1)};
        e.currentGroup = [] { return 7; };
        e.groupFolder = [this] { return group.path(QString()).chopped(1); };
        e.rereadEntries = [this] {
            ++rereads;
            return entries;
        };
        e.editorRecord = [this] { return editor; };
        e.busy = [this](bool on) { busy << (on ? QStringLiteral("on") : QStringLiteral("off")); };
        return e;
    }
    // An entry of the group whose record file holds the address on its ninth line.
    void add(const QString &entry, const QString &mail)
    {
        store::AddressRecord r;
        // The record's name is the entry without its first character, the ■ or □ mark. The record
        // file itself is named by the whole entry, mark included.
        r[store::Name1] = entry.mid(1);
        r[store::Mail] = mail;
        ASSERT_TRUE(store::WriteRecordFile(group.path(entry), r).ok());
        entries << entry;
    }
    // This writes a shell stub named qzput into the programs folder and makes it owner-executable.
    // With it present, the merge question is asked.
    void installMerge()
    {
        QFile f(programs.path(QStringLiteral("qzput")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    QString qzput() const { return programs.path(QStringLiteral("qzput")); }
};

// Without qzput, BroadcastMail goes straight to the plain broadcast. It rereads the entries once,
// keeps those marked ■ whose record has an address, and keeps them in list order. The full-width
// address comes out half-width because it follows a comma. Yes chooses cc and No chooses bcc.
TEST(PlainBroadcast, MarkedEntriesWithAnAddressInListOrder)
{
    for (const bool cc : {true, false}) {
        SCOPED_TRACE(cc);
        Mailer m;
        m.add(QStringLiteral("■青木  一郎"), QStringLiteral("aoki@x.jp"));
        m.add(QStringLiteral("□井上  二郎"), QStringLiteral("inoue@x.jp")); // not marked
        m.add(QStringLiteral("■上田  三郎"), QString());                    // no address
        m.add(QStringLiteral("■江藤  四郎"), QStringLiteral("ｅｔｏ＠ｘ．ｊｐ"));
        // One entry has no record file at all, and the next has a folder where its file should be.
        // Neither gives an address, and neither causes a question.
        m.entries << QStringLiteral("■小川  五郎"); // its file cannot be read: no address
        QDir().mkpath(m.group.path(QStringLiteral("■加藤  六郎")));
        m.entries << QStringLiteral("■加藤  六郎");
        m.add(QStringLiteral("■木村  七郎"), QStringLiteral("kimura@x.jp"));
        m.prompter.answer(cc ? Prompter::Answer::Yes : Prompter::Answer::No);
        auto e = m.env();
        links::BroadcastMail(e); // no mail-merge program: straight to the plain broadcast
        ASSERT_EQ(m.prompter.calls().size(), 1u);
        const auto &q = m.prompter.calls()[0];
        EXPECT_EQ(q.icon, Prompter::Icon::Question);
        EXPECT_EQ(q.title, QStringLiteral("メール送信"));
        EXPECT_EQ(q.buttons, Prompter::Buttons::YesNo);
        EXPECT_EQ(q.text, QStringLiteral(
                              "送信先アドレスを公開（CC送信）しますか？\r\n[いいえ]をクリックするとBCC送信で送ります"));
        EXPECT_EQ(m.desktop.opened,
                  (std::vector<QString>{(cc ? QStringLiteral("mailto:?cc=") : QStringLiteral("mailto:?bcc=")) +
                                        QStringLiteral("aoki@x.jp,eto@x.jp,kimura@x.jp")}));
        EXPECT_EQ(m.rereads, 1);
        EXPECT_EQ(m.busy, (QStringList{QStringLiteral("on"), QStringLiteral("off")}));
    }
}

// With no usable address, one empty bcc list is still opened.
TEST(PlainBroadcast, NothingMarkedOpensOneEmptyAddress)
{
    Mailer m;
    m.add(QStringLiteral("□青木  一郎"), QStringLiteral("aoki@x.jp"));
    m.add(QStringLiteral("■上田  三郎"), QString());
    m.prompter.answer(Prompter::Answer::No);
    auto e = m.env();
    links::PlainBroadcast(e);
    EXPECT_EQ(m.desktop.opened, (std::vector<QString>{QStringLiteral("mailto:?bcc=")}));
}

// The three cases give the lists 15, 15 and 2; 15 and 0; and 15 and 5. When exactly 15 addresses
// close the first list, the empty remainder is still opened as "mailto:?cc=".
TEST(PlainBroadcast, ManyAddressesGoInBatchesWithOneNotice)
{
    struct Case
    {
        int addresses;
        std::vector<int> batchSizes;
    };
    // 100-character addresses: a list closes at its 15th; 15 exactly leaves an empty last list.
    for (const Case &c : {Case{32, {15, 15, 2}}, Case{15, {15, 0}}, Case{20, {15, 5}}}) {
        SCOPED_TRACE(c.addresses);
        Mailer m;
        for (int k = 0; k < c.addresses; ++k)
            m.add(QStringLiteral("■人%1").arg(k, 3, 10, QLatin1Char('0')), addressOf(100, k));
        m.prompter.answer(Prompter::Answer::Yes);
        std::vector<size_t> openedWhenNoticed;
        // onMessage records how many lists had been opened when each prompt appeared. The values
        // {0, 0} show that both the question and the single notice came before any open.
        m.prompter.onMessage = [&] { openedWhenNoticed.push_back(m.desktop.opened.size()); };
        auto e = m.env();
        links::PlainBroadcast(e);
        ASSERT_EQ(m.desktop.opened.size(), c.batchSizes.size());
        int k = 0;
        for (size_t b = 0; b < c.batchSizes.size(); ++b) {
            QStringList expected;
            for (int n = 0; n < c.batchSizes[b]; ++n)
                expected << addressOf(100, k++);
            EXPECT_EQ(m.desktop.opened[b], QStringLiteral("mailto:?cc=") + expected.join(QLatin1Char(',')));
        }
        // The question, then the notice once, before the first list is opened.
        ASSERT_EQ(m.prompter.calls().size(), 2u);
        const auto &notice = m.prompter.calls()[1];
        EXPECT_EQ(notice.icon, Prompter::Icon::Information);
        EXPECT_EQ(notice.title, QStringLiteral("メール一斉送信"));
        EXPECT_EQ(notice.text, QStringLiteral("送信先が多いため分割します"));
        EXPECT_EQ(openedWhenNoticed, (std::vector<size_t>{0, 0}));
        // The hourglass goes before the notice and each open and comes back after.
        EXPECT_EQ(m.busy.count(QStringLiteral("on")), m.busy.count(QStringLiteral("off")));
    }
}

// With qzput installed, one question titled メール is asked. Yes starts qzput with vapp5- and the
// current group 7, opens no mailto and never rereads the entries.
TEST(BroadcastMail, TheMergeProgramIsOfferedAndStartedWithTheGroup)
{
    Mailer m;
    m.installMerge();
    m.add(QStringLiteral("■青木  一郎"), QStringLiteral("aoki@x.jp"));
    m.prompter.answer(Prompter::Answer::Yes);
    auto e = m.env();
    links::BroadcastMail(e);
    ASSERT_EQ(m.prompter.calls().size(), 1u);
    const auto &q = m.prompter.calls()[0];
    EXPECT_EQ(q.title, QStringLiteral("メール"));
    EXPECT_EQ(q.buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(q.text, QStringLiteral("チェックONのデータを差し込み送信しますか？\r\n"
                                     " ※あらかじめ Fendrel で差し込み本文を作成しておく必要があります"));
    EXPECT_EQ(m.desktop.started, (std::vector<QString>{m.qzput() + QStringLiteral(" vapp5-07")}));
    EXPECT_TRUE(m.desktop.opened.empty());
    EXPECT_EQ(m.rereads, 0);

    // Declined: the plain broadcast.
    Mailer d;
    d.installMerge();
    d.add(QStringLiteral("■青木  一郎"), QStringLiteral("aoki@x.jp"));
    // The first No declines the merge. The second answers the cc question, so the plain broadcast
    // goes out as bcc.
    d.prompter.answer(Prompter::Answer::No);
    d.prompter.answer(Prompter::Answer::No);
    auto de = d.env();
    links::BroadcastMail(de);
    EXPECT_TRUE(d.desktop.started.empty());
    EXPECT_EQ(d.desktop.opened, (std::vector<QString>{QStringLiteral("mailto:?bcc=aoki@x.jp")}));
}

// On Yes, SingleMail writes qzputLines of the editor record to qzput.sys, then starts qzput with
// "vapp5". onStart reads the file at the moment of the start, which proves the file is written
// first.
TEST(SingleMail, MergeWritesQzputBeforeTheStartOtherwiseTheMailField)
{
    Mailer m;
    m.installMerge();
    m.editor[store::Name1] = QStringLiteral("山田太郎");
    m.editor[store::Mail] = QStringLiteral("taro@example.jp");
    m.prompter.answer(Prompter::Answer::Yes);
    QByteArray atStart;
    m.desktop.onStart = [&](const QString &, const QStringList &) {
        atStart = m.exchange.readBytes(QStringLiteral("qzput.sys"));
    };
    auto e = m.env();
    links::SingleMail(e);
    ASSERT_EQ(m.prompter.calls().size(), 1u);
    EXPECT_EQ(m.prompter.calls()[0].title, QStringLiteral("メール"));
    EXPECT_EQ(m.prompter.calls()[0].text,
              QStringLiteral("本文へデータを差し込みますか？\r\n"
                             " ※あらかじめ Fendrel で差し込み本文を作成しておく必要があります"));
    EXPECT_EQ(m.desktop.started, (std::vector<QString>{m.qzput() + QStringLiteral(" vapp5")}));
    EXPECT_EQ(atStart,
              testsupport::cp932(links::qzputLines(m.editor).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    EXPECT_TRUE(m.desktop.opened.empty());

    // Declined, or without the program: the mail field, and no qzput.sys.
    for (const bool installed : {true, false}) {
        Mailer d;
        if (installed) {
            d.installMerge();
            d.prompter.answer(Prompter::Answer::No);
        }
        d.editor[store::Mail] = QStringLiteral("a b&c@x.jp");
        auto de = d.env();
        links::SingleMail(de);
        EXPECT_EQ(d.desktop.opened, (std::vector<QString>{QStringLiteral("mailto:a%20b%26c@x.jp")}));
        EXPECT_TRUE(d.desktop.started.empty());
        EXPECT_FALSE(QFile::exists(d.exchange.path(QStringLiteral("qzput.sys"))));
    }
}

} // namespace
