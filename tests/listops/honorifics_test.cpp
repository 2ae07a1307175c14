/*
 * Tests the honorific list editing, its one-line settings form, and the bulk honorific rewrite of
 * a group's entry files. The list test runs a table of add and remove requests against one shared
 * list, so each row starts from what the earlier rows left. Each request must produce exactly one
 * prompt titled with the caption. The bulk tests write entries into group 2 of a temporary data
 * layout and compare files byte for byte to show which entries were rewritten. A scripted prompter
 * supplies the Yes or No answer to the confirmation.
 */
#include "listops/honorifics.h"

#include "platform/testing/scriptedprompter.h"
#include "store/datafolder.h"
#include "store/record.h"
#include "store/recordnames.h"
#include "tests/support/tempdir.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace listops;
using platform::Prompter;
using platform::testing::ScriptedPrompter;

namespace {

const QString kCaption = QStringLiteral("Marbello[Wendaloomアプリ]");
// Builds a checked entry's file name from the check mark, the name gap and the name; off() builds
// the unchecked form of the same name.
QString on(const QString &name)
{
    return QString(store::kChecked) + store::kNameGap + name;
}
QString off(const QString &name)
{
    return QString(store::kUnchecked) + store::kNameGap + name;
}

// Renders lines the way an entry file is stored: each line CP932-encoded and ended with CRLF, the
// last one included, so results can be compared byte for byte.
QByteArray fileBytes(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += testsupport::cp932(l) + "\r\n";
    return out;
}

// Address1 holds a comma and Memo1 a CRLF break, so a rewrite that mishandled either would not
// match the expected bytes; only the two honorifics vary between callers.
store::AddressRecord record(const QString &name1, const QString &h1, const QString &h2)
{
    store::AddressRecord r;
    r[store::Name1] = name1;
    r[store::Name2] = name1 + QStringLiteral("の家族");
    r[store::Address1] = QStringLiteral("東京都港区芝1,2");
    r[store::Memo1] = QStringLiteral("一行目\r\n二行目");
    r.honorific1 = h1;
    r.honorific2 = h2;
    return r;
}

} // namespace

TEST(Honorifics, AddAndRemoveKeepTheListAndSayWhatHappened)
{
    QStringList list = defaultHonorificList();
    // In order, the rows add an entry, add it again, add empty text, add a single space, add
    // another entry, remove one, remove it again, remove a half-width form that is not matched to
    // the stored entry, and remove empty text. The space is kept untrimmed, so its message shows
    // two spaces. Refused requests warn and accepted ones inform.
    struct Row
    {
        bool add;
        QString text;
        bool changed;
        Prompter::Icon icon;
        QString message;
        QStringList after;
    } rows[] = {
        {true,
         QStringLiteral("先生"),
         true,
         Prompter::Icon::Information,
         QStringLiteral("先生 を登録しました"),
         {QStringLiteral("様"), QStringLiteral("御中"), QStringLiteral("殿"), QStringLiteral("宛"),
          QStringLiteral("先生")}},
        {true, QStringLiteral("先生"), false, Prompter::Icon::Warning, QStringLiteral("すでに登録されています"), {}},
        {true, QString(), false, Prompter::Icon::Warning, QStringLiteral("追加する敬称を入力してください"), {}},
        {true,
         QStringLiteral(" "),
         true,
         Prompter::Icon::Information,
         QStringLiteral("  を登録しました"),
         {QStringLiteral("様"), QStringLiteral("御中"), QStringLiteral("殿"), QStringLiteral("宛"),
          QStringLiteral("先生"), QStringLiteral(" ")}},
        {true, QStringLiteral("さま"), true, Prompter::Icon::Information, QStringLiteral("さま を登録しました"), {}},
        {false, QStringLiteral("殿"), true, Prompter::Icon::Information, QStringLiteral("殿 を削除しました"), {}},
        {false, QStringLiteral("殿"), false, Prompter::Icon::Warning, QStringLiteral("登録されていません"), {}},
        {false, QStringLiteral("ｻﾏ"), false, Prompter::Icon::Warning, QStringLiteral("登録されていません"), {}},
        {false, QString(), false, Prompter::Icon::Warning, QStringLiteral("削除する敬称を入力してください"), {}},
    };
    for (const Row &r : rows) {
        ScriptedPrompter p;
        const QStringList before = list;
        const bool changed =
            r.add ? AddHonorific(list, r.text, p, kCaption) : RemoveHonorific(list, r.text, p, kCaption);
        EXPECT_EQ(changed, r.changed) << r.message.toStdString();
        ASSERT_EQ(p.calls().size(), 1u);
        EXPECT_EQ(p.last().text, r.message);
        EXPECT_EQ(p.last().icon, r.icon);
        EXPECT_EQ(p.last().title, kCaption);
        // An empty after-list only skips this check; it does not mean the list must be empty.
        if (!r.after.isEmpty()) {
            EXPECT_EQ(list, r.after);
        }
        // A refused request must leave the list exactly as the copy taken before the call.
        if (!changed) {
            EXPECT_EQ(list, before);
        }
    }
    // The two added entries and the space follow the defaults in the order they were added, and
    // the removed entry is gone from the middle.
    EXPECT_EQ(list, (QStringList{QStringLiteral("様"), QStringLiteral("御中"), QStringLiteral("宛"),
                                 QStringLiteral("先生"), QStringLiteral(" "), QStringLiteral("さま")}));

    // The last equal entry is the one removed; removing every entry leaves an empty list.
    QStringList twice{QStringLiteral("様"), QStringLiteral("殿"), QStringLiteral("様")};
    ScriptedPrompter p;
    // Of two equal entries the later one is removed, so the earlier position survives.
    RemoveHonorific(twice, QStringLiteral("様"), p, kCaption);
    EXPECT_EQ(twice, (QStringList{QStringLiteral("様"), QStringLiteral("殿")}));
    RemoveHonorific(twice, QStringLiteral("様"), p, kCaption);
    RemoveHonorific(twice, QStringLiteral("殿"), p, kCaption);
    EXPECT_TRUE(twice.isEmpty());
    // An emptied list saves as an empty line, and the next test shows that an empty line reads
    // back as the default list. Clearing every entry therefore does not survive a round trip.
    EXPECT_EQ(honorificSettingsLine(twice), QString());
}

TEST(Honorifics, SettingsLineRoundTrip)
{
    EXPECT_EQ(honorificListFromSettingsLine(QString()), defaultHonorificList());
    const QStringList list{QStringLiteral("様"), QStringLiteral("先生"), QStringLiteral(" ")};
    // Entries are joined with a bar and not trimmed, so the single-space entry survives the round
    // trip.
    EXPECT_EQ(honorificSettingsLine(list), QStringLiteral("様|先生| "));
    EXPECT_EQ(honorificListFromSettingsLine(honorificSettingsLine(list)), list);
}

TEST(Honorifics, BulkChangeStopsWithItsMessages)
{
    testsupport::TempDir dir;
    store::EnsureDataLayout(dir.root());
    const QString a = on(QStringLiteral("A"));
    store::WriteRecordFile(store::EntryPath(dir.root(), 2, a),
                           record(QStringLiteral("A"), QStringLiteral("様"), QStringLiteral("様")));
    const QByteArray before = dir.readBytes(QStringLiteral("Tiv_Data/Gro2/") + a);
    // Each row is refused before any question is asked: an empty honorific, no option chosen, or a
    // four-byte UTF-8 character, which the warning quotes back.
    struct Row
    {
        QString honorific;
        BulkOption option;
        QString message;
    } rows[] = {
        {QString(), BulkOption::All, QStringLiteral("変更する敬称を入力してください")},
        {QStringLiteral("殿"), BulkOption::None, QStringLiteral("変更方式を選択して下さい")},
        {QString::fromUtf8("\xF0\xA0\xAE\xB7"), BulkOption::All,
         QStringLiteral("敬称に保存できない文字が含まれています：") + QString::fromUtf8("\xF0\xA0\xAE\xB7")},
    };
    for (const Row &r : rows) {
        ScriptedPrompter p;
        // The braced request holds the root, the group number, the entry names, the option, which
        // honorific (1 or 2) to change, and the new text.
        EXPECT_FALSE(ChangeHonorifics({dir.root(), 2, {a}, r.option, 1, r.honorific}, p, kCaption).ran);
        ASSERT_EQ(p.calls().size(), 1u);
        EXPECT_EQ(p.last().text, r.message);
        EXPECT_EQ(p.last().icon, Prompter::Icon::Warning);
        EXPECT_EQ(p.last().title, kCaption);
    }
    ScriptedPrompter no;
    no.answer(Prompter::Answer::No);
    // A No answer ends the run with ran false. Because the request targets honorific 1, the
    // question names the first name field; it has no icon and Yes/No buttons.
    EXPECT_FALSE(ChangeHonorifics({dir.root(), 2, {a}, BulkOption::All, 1, QStringLiteral("殿")}, no, kCaption).ran);
    EXPECT_EQ(no.last().text, QStringLiteral("このグループの氏名1の敬称の一括変更を実行しますか?"));
    EXPECT_EQ(no.last().icon, Prompter::Icon::None);
    EXPECT_EQ(no.last().buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(dir.readBytes(QStringLiteral("Tiv_Data/Gro2/") + a), before);
}

TEST(Honorifics, BulkChangeRewritesOnlyTheTakenEntriesInTheCurrentLayout)
{
    testsupport::TempDir dir;
    store::EnsureDataLayout(dir.root());
    // There are two current-layout entries, one checked and one unchecked, plus a checked entry in
    // the older twelve-line layout written as raw bytes.
    const QString a = on(QStringLiteral("A")), b = off(QStringLiteral("B")), old = on(QStringLiteral("O"));
    const store::AddressRecord ra = record(QStringLiteral("A"), QStringLiteral("御中"), QStringLiteral("殿"));
    const QByteArray aBytes = fileBytes(store::recordLines(ra));
    dir.writeBytes(QStringLiteral("Tiv_Data/Gro2/") + a, aBytes);
    const QByteArray bBytes =
        fileBytes(store::recordLines(record(QStringLiteral("B"), QStringLiteral("殿"), QStringLiteral("殿"))));
    dir.writeBytes(QStringLiteral("Tiv_Data/Gro2/") + b, bBytes);
    // The older layout: twelve lines, the last two a data line and a memo with ";" breaks.
    const QStringList oldLines{QStringLiteral("100-0001"),
                               QStringLiteral("東京都"),
                               QString(),
                               QString(),
                               QStringLiteral("O"),
                               QString(),
                               QString(),
                               QString(),
                               QString(),
                               QString(),
                               QStringLiteral("x"),
                               QStringLiteral("a;b")};
    dir.writeBytes(QStringLiteral("Tiv_Data/Gro2/") + old, fileBytes(oldLines));

    ScriptedPrompter p;
    p.answer(Prompter::Answer::Yes);
    std::vector<QString> order;
    RunHooks hooks;
    // The hooks record the call order: busy is set before the files are touched and cleared
    // afterwards, and the report hook runs before the closing message.
    hooks.setBusy = [&](bool busy) { order.push_back(busy ? QStringLiteral("busy") : QStringLiteral("idle")); };
    hooks.beforeReport = [&](const BulkOutcome &) { order.push_back(QStringLiteral("report")); };
    const HonorificChangeOutcome out = ChangeHonorifics(
        {dir.root(), 2, {a, b, old}, BulkOption::MarkedOnly, 2, QStringLiteral("様")}, p, kCaption, hooks);
    EXPECT_TRUE(out.ran);
    EXPECT_EQ(out.done, 2);
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("busy"), QStringLiteral("idle"), QStringLiteral("report")}));
    EXPECT_EQ(p.last().text, QStringLiteral("一括変更が完了しました"));
    EXPECT_EQ(p.last().icon, Prompter::Icon::None);
    EXPECT_EQ(p.calls()[0].text, QStringLiteral("このグループの氏名2の敬称の一括変更を実行しますか?"));

    store::AddressRecord expectedA = ra;
    expectedA.honorific2 = QStringLiteral("様");
    EXPECT_EQ(dir.readBytes(QStringLiteral("Tiv_Data/Gro2/") + a), fileBytes(store::recordLines(expectedA)));
    EXPECT_EQ(dir.readBytes(QStringLiteral("Tiv_Data/Gro2/") + b), bBytes);
    const QByteArray rewritten = dir.readBytes(QStringLiteral("Tiv_Data/Gro2/") + old);
    store::AddressRecord expectedOld = store::parseRecordLines(oldLines);
    expectedOld.honorific2 = QStringLiteral("様");
    // The old-layout entry is parsed and written back in the current layout, so its bytes equal a
    // rendering of the parsed record with the new honorific.
    EXPECT_EQ(rewritten, fileBytes(store::recordLines(expectedOld)));
    EXPECT_EQ(store::ReadRecordFile(store::EntryPath(dir.root(), 2, old))[store::Memo1], QStringLiteral("x\r\na\r\nb"));

    // The editor is left as the last opened entry leaves it.
    EXPECT_TRUE(out.openedAny);
    // The editor state reported is that of the last name in the request.
    EXPECT_EQ(out.editorPath, store::EntryPath(dir.root(), 2, old));
    EXPECT_EQ(out.editorHonorific1, QStringLiteral("様"));
    EXPECT_EQ(out.editorHonorific2, QStringLiteral("様"));
}

TEST(Honorifics, BulkChangeGoesOnPastFilesItCannotRewrite)
{
    testsupport::TempDir dir;
    store::EnsureDataLayout(dir.root());
    // The five names are two normal entries, a name with no file, a name taken by a directory, and
    // an entry whose record lacks Name1.
    const QString a = on(QStringLiteral("A")), gone = on(QStringLiteral("G")), folder = on(QStringLiteral("F")),
                  noName = on(QStringLiteral("N")), c = on(QStringLiteral("C"));
    store::WriteRecordFile(store::EntryPath(dir.root(), 2, a),
                           record(QStringLiteral("A"), QStringLiteral("様"), QStringLiteral("様")));
    store::WriteRecordFile(store::EntryPath(dir.root(), 2, c),
                           record(QStringLiteral("C"), QStringLiteral("様"), QStringLiteral("様")));
    store::WriteRecordFile(store::EntryPath(dir.root(), 2, noName),
                           record(QString(), QStringLiteral("様"), QStringLiteral("様")));
    const QByteArray noNameBytes = dir.readBytes(QStringLiteral("Tiv_Data/Gro2/") + noName);
    QDir().mkpath(store::EntryPath(dir.root(), 2, folder));

    ScriptedPrompter p;
    p.answer(Prompter::Answer::Yes);
    const HonorificChangeOutcome out = ChangeHonorifics(
        {dir.root(), 2, {a, gone, folder, noName, c}, BulkOption::All, 1, QStringLiteral("殿")}, p, kCaption);
    // Only the two normal entries count as done; the entry without Name1 is neither done nor
    // listed as failed.
    EXPECT_EQ(out.done, 2);
    EXPECT_EQ(store::ReadRecordFile(store::EntryPath(dir.root(), 2, a)).honorific1, QStringLiteral("殿"));
    EXPECT_EQ(store::ReadRecordFile(store::EntryPath(dir.root(), 2, c)).honorific1, QStringLiteral("殿"));
    EXPECT_EQ(dir.readBytes(QStringLiteral("Tiv_Data/Gro2/") + noName),
              noNameBytes); // the editor writes no entry without Name1
    EXPECT_EQ(p.last().icon, Prompter::Icon::Warning);
    // The warning gives the failure count, then one CRLF-separated line per failed name with its
    // reason, in request order.
    EXPECT_EQ(p.last().text, QStringLiteral("一括変更を実行しましたが、変更できなかったデータがあります（2件）。\r\nそ"
                                            "れ以外のデータは変更しました。\r\n") +
                                 gone + QStringLiteral("：ファイルが見つかりません\r\n") + folder +
                                 QStringLiteral("：同じ名前のフォルダがあります"));
    // Exactly three files remain: the two rewritten entries and the untouched one. No file was
    // created for the missing name.
    EXPECT_EQ(QDir(dir.path(QStringLiteral("Tiv_Data/Gro2"))).entryList(QDir::Files | QDir::Hidden).size(), 3);
}
