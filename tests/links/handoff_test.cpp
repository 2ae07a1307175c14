/*
 * Tests links::HandOff, which takes a print-menu item index and a mouse button. It writes exchange
 * files such as tiv5.sys and qzTivNList.sys, usually asks a question, and then calls a print
 * callback, starts a sibling program from the program folder, or offers to install it. Menu owns
 * two temporary folders, the fakes, and the values the environment callbacks return. It builds a
 * fresh HandOffEnvironment per call and restores the working directory when destroyed, because a
 * program start leaves it set to the program folder. The last tests check the sibling-program and
 * print-menu tables that HandOff draws on.
 */
#include "links/handoff.h"
#include "links/siblings.h"
#include "platform/testing/recordingdesktop.h"
#include "platform/testing/scriptedprompter.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using platform::Prompter;

namespace {

// Passed to HandOff as the caption. The first question and the family install offers use it as
// their title.
const QString kCaption = QStringLiteral("Marbello[Wendaloomアプリ]");

struct Menu
{
    testsupport::TempDir exchange;
    testsupport::TempDir programs;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    store::AddressRecord editor;
    // Empty means no sorted list is shown. Otherwise each entry carries its ■ or □ mark in shown
    // order.
    std::optional<QStringList> sorted;
    QStringList printed; // "labels:MODE" / "data:MODE"
    int hidden = 0;
    // Captured at construction so the destructor can undo the working-directory change that a
    // program start makes.
    QString savedCurrent = QDir::currentPath();

    ~Menu() { QDir::setCurrent(savedCurrent); }

    bool handOff(int item, Qt::MouseButton button = Qt::LeftButton)
    {
        // Both folders are passed as the temporary folders' paths for an empty name, with the last
        // character dropped.
        links::HandOffEnvironment env{prompter, desktop, kCaption, exchange.path(QString()).chopped(1),
                                      programs.path(QString()).chopped(1)};
        env.editorRecord = [this] { return editor; };
        // Group 7 shows up as the second line of tiv5.sys, so tests can find it in the file.
        env.currentGroup = [] { return 7; };
        env.shownSortedList = [this] { return sorted; };
        env.printLabels = [this](const QString &m) { printed << QStringLiteral("labels:") + m; };
        env.printData = [this](const QString &m) { printed << QStringLiteral("data:") + m; };
        env.postalCode = [this] { return editor[store::PostalCode]; };
        env.hideMenu = [this] { ++hidden; };
        return links::HandOff(item, button, env);
    }
    bool exists(const QString &name) const { return QFile::exists(exchange.path(name)); }
    QByteArray bytes(const QString &name) const { return exchange.readBytes(name); }
};

// Cancel at the first question returns false with no side effect. No file is written, nothing is
// printed, and the menu stays shown.
TEST(HandOff, FirstQuestionAndCancel)
{
    Menu m;
    m.prompter.answer(Prompter::Answer::Cancel);
    EXPECT_FALSE(m.handOff(18));
    ASSERT_EQ(m.prompter.calls().size(), 1u);
    const auto &q = m.prompter.calls()[0];
    EXPECT_EQ(q.icon, Prompter::Icon::Question);
    EXPECT_EQ(q.title, kCaption);
    EXPECT_EQ(q.buttons, Prompter::Buttons::YesNoCancel);
    EXPECT_EQ(q.text, QStringLiteral("チェックONのデータを連続印刷しますか？\r\n\r\n"
                                     "[は　い]をクリックするとリストのチェックが■ONのデータをすべて印刷\r\n"
                                     "[いいえ]をクリックすると前画面で表示されていた1件のみを印刷"));
    EXPECT_FALSE(m.exists(QStringLiteral("tiv5.sys")));
    EXPECT_FALSE(m.exists(QStringLiteral("qzTivNList.sys")));
    EXPECT_TRUE(m.printed.isEmpty());
    EXPECT_EQ(m.hidden, 0);
}

TEST(HandOff, OwnItemsPrintWithTheModeOfTheAnswer)
{
    struct Case
    {
        int item;
        Prompter::Answer answer;
        bool sortedShown;
        QString printed;
    };
    const std::vector<Case> cases = {
        {18, Prompter::Answer::No, false, QStringLiteral("labels:0")},
        {18, Prompter::Answer::Yes, false, QStringLiteral("labels:1")},
        {18, Prompter::Answer::Yes, true, QStringLiteral("labels:2")},
        {19, Prompter::Answer::No, true, QStringLiteral("data:0")},
        {19, Prompter::Answer::Yes, false, QStringLiteral("data:1")},
        {19, Prompter::Answer::Yes, true, QStringLiteral("data:2")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.printed.toStdString());
        Menu m;
        if (c.sortedShown)
            m.sorted = QStringList{QStringLiteral("■A")};
        m.prompter.answer(c.answer);
        EXPECT_TRUE(m.handOff(c.item));
        EXPECT_EQ(m.printed, QStringList{c.printed});
        EXPECT_EQ(m.hidden, 1);
        // right(1) takes the mode digit from the expected text, for example "2" from "labels:2".
        EXPECT_TRUE(
            m.bytes(QStringLiteral("tiv5.sys")).startsWith(QByteArray(c.printed.right(1).toLatin1() + "\r\n7\r\n")));
    }
}

// In mode 2 the list file holds only the ■ entries, in the order they are shown. C comes before B,
// with a CRLF after each.
TEST(HandOff, SortedListOfTheMarkedEntriesOnlyInModeTwo)
{
    Menu m;
    m.prompter.answer(Prompter::Answer::Yes);
    EXPECT_TRUE(m.handOff(18));
    EXPECT_FALSE(m.exists(QStringLiteral("qzTivNList.sys"))); // unsorted: mode 1, no list

    Menu sorted;
    sorted.sorted = QStringList{QStringLiteral("□E"), QStringLiteral("■C"), QStringLiteral("□A"), QStringLiteral("■B"),
                                QStringLiteral("□D")};
    sorted.prompter.answer(Prompter::Answer::Yes);
    EXPECT_TRUE(sorted.handOff(18));
    EXPECT_EQ(sorted.bytes(QStringLiteral("qzTivNList.sys")), testsupport::cp932(QStringLiteral("■C\r\n■B\r\n")));
}

// The No answer gives mode 0. The comma in the address becomes "#$%&", each memo line gets its own
// line, and Memo2 is not written. After the memo lines, an empty first honorific is written as
// "-".
TEST(HandOff, Tiv5HoldsTheEditorWithCommasReplacedMemoLinesAndHonorifics)
{
    Menu m;
    m.editor[store::PostalCode] = QStringLiteral("100-0001");
    m.editor[store::Address1] = QStringLiteral("東京都,千代田区");
    m.editor[store::Name1] = QStringLiteral("山田太郎");
    m.editor[store::IndexMark] = QStringLiteral("や");
    m.editor[store::Memo1] = QStringLiteral("一\r\n二\r\n三");
    m.editor[store::Memo2] = QStringLiteral("渡さない");
    m.editor.honorific1 = QString();
    m.editor.honorific2 = QStringLiteral("殿");
    m.prompter.answer(Prompter::Answer::No);
    EXPECT_TRUE(m.handOff(19));
    QStringList lines{
        QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("100-0001"), QStringLiteral("東京都#$%&千代田区"),
        QString(),           QString(),           QStringLiteral("山田太郎")};
    // Adds one empty line for every field index from Name2 through Data10 except Name1, which
    // already holds the name.
    for (int i = store::Name2; i <= store::Data10; ++i)
        if (i != store::Name1)
            lines << QString();
    lines << QStringLiteral("や") << QStringLiteral("一") << QStringLiteral("二") << QStringLiteral("三")
          << QStringLiteral("[TextEnd]") << QStringLiteral("-") << QStringLiteral("殿");
    // Worked count: the layout has 27 lines, and the three-line memo adds two more, giving 29.
    EXPECT_EQ(lines.size(), 29); // 27 lines and two more for the three memo lines
    EXPECT_EQ(m.bytes(QStringLiteral("tiv5.sys")),
              testsupport::cp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

// Item 0 has no program installed. After No to the first question, a Yes to the offer opens the
// home page without starting anything. tiv5.sys is already written and the menu is hidden.
TEST(HandOff, MissingFamilyProgramLeadsToTheInstallOffer)
{
    Menu m;
    m.prompter.answer(Prompter::Answer::No);
    m.prompter.answer(Prompter::Answer::Yes);
    EXPECT_TRUE(m.handOff(0));
    ASSERT_EQ(m.prompter.calls().size(), 2u);
    const auto &offer = m.prompter.calls()[1];
    EXPECT_EQ(offer.icon, Prompter::Icon::None);
    EXPECT_EQ(offer.title, kCaption);
    EXPECT_EQ(offer.buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(offer.text, QStringLiteral("PardeenVer23 をインストールする必要があります。\r\nインストールしますか？"));
    EXPECT_EQ(m.desktop.opened, (std::vector<QString>{links::kHomePage}));
    EXPECT_TRUE(m.desktop.started.empty());
    EXPECT_TRUE(m.exists(QStringLiteral("tiv5.sys"))); // written before
    EXPECT_EQ(m.hidden, 1);
}

// An empty file with the execute bit is enough to count as present. Item 14 starts it with
// "vapp5c", asks only the first question, and leaves the working directory in the program folder.
TEST(HandOff, PresentFamilyProgramStartsWithItsArgument)
{
    Menu m;
    QFile f(m.programs.path(QStringLiteral("pelka")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner);
    m.prompter.answer(Prompter::Answer::Yes);
    EXPECT_TRUE(m.handOff(14));
    EXPECT_EQ(m.desktop.started,
              (std::vector<QString>{m.programs.path(QStringLiteral("pelka")) + QStringLiteral(" vapp5c")}));
    EXPECT_EQ(m.prompter.calls().size(), 1u);
    EXPECT_EQ(QDir::currentPath(), QDir(m.programs.path(QString())).absolutePath());
}

// Puts an executable of that name in the program's folder.
void install(const testsupport::TempDir &programs, const QString &name)
{
    // ASSERT inside a void helper only ends the helper. The calling test then goes on.
    QFile f(programs.path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner);
}

// The onStart hook captures the files and the working directory at the moment of the start. This
// proves both are in place before the program runs. Yes with a sorted list gives mode 2 and a
// two-line ■ list.
TEST(HandOff, EveryFamilyItemStartsItsProgramFromItsFolderWithTheFilesWritten)
{
    struct Case
    {
        int item;
        const char *program;
        const char *argument;
    };
    const std::vector<Case> cases = {
        {17, "kusto", "vapp5"},  {5, "lextor", "vapp5"},  {16, "gravin", "vapp5"},
        {0, "tarvo", "vapp5a"},  {11, "tarvo", "vapp5d"}, {12, "pelka", "vapp5a"},
        {13, "pelka", "vapp5d"}, {14, "pelka", "vapp5c"}, {15, "dusmar", "vapp5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        Menu m;
        install(m.programs, QString::fromLatin1(c.program));
        m.sorted = QStringList{QStringLiteral("□E"), QStringLiteral("■C"), QStringLiteral("■B")};
        m.prompter.answer(Prompter::Answer::Yes);
        QByteArray tiv5AtStart, listAtStart;
        QString currentAtStart;
        m.desktop.onStart = [&](const QString &, const QStringList &) {
            tiv5AtStart = m.bytes(QStringLiteral("tiv5.sys"));
            listAtStart = m.bytes(QStringLiteral("qzTivNList.sys"));
            currentAtStart = QDir::currentPath();
        };
        QStringList signalled;
        EXPECT_TRUE(m.handOff(c.item));
        EXPECT_EQ(m.desktop.started, (std::vector<QString>{m.programs.path(QString::fromLatin1(c.program)) +
                                                           QLatin1Char(' ') + QString::fromLatin1(c.argument)}));
        EXPECT_TRUE(tiv5AtStart.startsWith("2\r\n7\r\n"));
        EXPECT_EQ(listAtStart, testsupport::cp932(QStringLiteral("■C\r\n■B\r\n")));
        EXPECT_EQ(currentAtStart, QDir(m.programs.path(QString())).absolutePath());
        EXPECT_EQ(m.prompter.calls().size(), 1u); // no install offer
        EXPECT_EQ(m.hidden, 1);
    }
}

// The environment is built by hand to add signalWindow. For item 16 the signal to its window title
// must come after the start.
TEST(HandOff, DeliveryNoteProgramIsSignalledAfterItsStart)
{
    Menu m;
    install(m.programs, QStringLiteral("gravin"));
    m.prompter.answer(Prompter::Answer::No);
    QStringList steps;
    m.desktop.onStart = [&](const QString &, const QStringList &) { steps << QStringLiteral("start"); };
    links::HandOffEnvironment env{m.prompter, m.desktop, kCaption, m.exchange.path(QString()).chopped(1),
                                  m.programs.path(QString()).chopped(1)};
    env.editorRecord = [&] { return m.editor; };
    env.currentGroup = [] { return 0; };
    env.signalWindow = [&](const QString &title, const QString &text) { steps << title + QLatin1Char(' ') + text; };
    EXPECT_TRUE(links::HandOff(16, Qt::LeftButton, env));
    EXPECT_EQ(steps, (QStringList{QStringLiteral("start"), QStringLiteral("Brisova[Wendaloomアプリ] 123_1")}));

    // Another item signals nothing.
    steps.clear();
    install(m.programs, QStringLiteral("kusto"));
    m.prompter.answer(Prompter::Answer::No);
    // Item 17 starts kusto but sends no signal, so only "start" is recorded.
    EXPECT_TRUE(links::HandOff(17, Qt::LeftButton, env));
    EXPECT_EQ(steps, QStringList{QStringLiteral("start")});
}

// Item 28 asks nothing. The left button passes the caption, ">>>" and the editor's postal code,
// while the other buttons pass the caption alone. tiv5.sys is written in mode 0.
TEST(HandOff, PostalCodeSearchWithoutAQuestion)
{
    struct Case
    {
        Qt::MouseButton button;
        QString argument;
    };
    for (const Case &c : {Case{Qt::LeftButton, kCaption + QStringLiteral(">>>100-0001")},
                          Case{Qt::RightButton, kCaption}, Case{Qt::MiddleButton, kCaption}}) {
        SCOPED_TRACE(c.argument.toStdString());
        Menu m;
        install(m.programs, QStringLiteral("sinop"));
        m.editor[store::PostalCode] = QStringLiteral("100-0001");
        EXPECT_TRUE(m.handOff(28, c.button));
        EXPECT_TRUE(m.prompter.calls().empty());
        EXPECT_EQ(m.desktop.started,
                  (std::vector<QString>{m.programs.path(QStringLiteral("sinop")) + QLatin1Char(' ') + c.argument}));
        EXPECT_TRUE(m.bytes(QStringLiteral("tiv5.sys")).startsWith("0\r\n7\r\n100-0001\r\n"));
    }
    // Missing: the offer names it.
    Menu m;
    // Without sinop, one offer names Sarvonne. The No answer leaves the home page unopened and
    // nothing started.
    m.prompter.answer(Prompter::Answer::No);
    EXPECT_TRUE(m.handOff(28));
    ASSERT_EQ(m.prompter.calls().size(), 1u);
    EXPECT_EQ(m.prompter.calls()[0].text,
              QStringLiteral("SarvonneVer23 をインストールする必要があります。\r\nインストールしますか？"));
    EXPECT_TRUE(m.desktop.opened.empty());
    EXPECT_TRUE(m.desktop.started.empty());
}

// A file without the execute bit counts as missing. The two No answers cover the first question
// and then the install offer.
TEST(HandOff, AFileThatIsNotAProgramCountsAsMissing)
{
    Menu m;
    QFile f(m.programs.path(QStringLiteral("kusto")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    m.prompter.answer(Prompter::Answer::No);
    m.prompter.answer(Prompter::Answer::No);
    EXPECT_TRUE(m.handOff(17));
    EXPECT_TRUE(m.desktop.started.empty());
    ASSERT_EQ(m.prompter.calls().size(), 2u);
    EXPECT_TRUE(m.prompter.calls()[1].text.startsWith(QStringLiteral("MerovanVer23 ")));
}

TEST(SiblingTable, OneRowPerProgramThatEveryCallerUses)
{
    QStringList executables;
    for (const links::SiblingProgram &p : links::siblingPrograms())
        executables << p.executable;
    // Fixes the table order of the sibling programs' executables.
    EXPECT_EQ(executables, (QStringList{QStringLiteral("kusto"), QStringLiteral("lextor"), QStringLiteral("tarvo"),
                                        QStringLiteral("pelka"), QStringLiteral("dusmar"), QStringLiteral("gravin"),
                                        QStringLiteral("sinop"), QStringLiteral("qzput"), QStringLiteral("rumo"),
                                        QStringLiteral("rumox"), QStringLiteral("qzsc"), QStringLiteral("kolvo")}));
    // The print menu's items point into the same table, with one of the program's arguments.
    for (const links::PrintMenuItem &item : links::printMenuItems()) {
        SCOPED_TRACE(item.index);
        if (!item.program)
            continue;
        // Pointer equality shows that each menu item refers to the table's own row, not a copy.
        EXPECT_EQ(&links::siblingProgram(item.program->id), item.program);
        // Item 28 is left out. In the postal-code test its start argument is built from the
        // caption rather than taken from the program's arguments.
        if (item.index != 28) {
            EXPECT_TRUE(item.program->arguments.contains(item.argument));
        }
    }
    // The import and export tool is the Travik row of the same table.
    EXPECT_EQ(&links::importExportTool(), &links::siblingProgram(links::Sibling::Travik));
    EXPECT_EQ(links::familyWindowTitle(links::siblingProgram(links::Sibling::Brisova).displayName),
              QStringLiteral("Brisova[Wendaloomアプリ]"));
}

TEST(SiblingTable, InstallOfferNamesTheProgramAndTheMajorVersion)
{
    // The major version given, here 7, is appended to the display name, as in "HolmiraVer7".
    const links::InstallOffer offer =
        links::familyInstallOffer(kCaption, links::siblingProgram(links::Sibling::Holmira), 7);
    EXPECT_EQ(offer.icon, Prompter::Icon::None);
    EXPECT_EQ(offer.title, kCaption);
    EXPECT_EQ(offer.text, QStringLiteral("HolmiraVer7 をインストールする必要があります。\r\nインストールしますか？"));
}

// Covers the first eleven items in menu order. The tooltip is the program's display name, or empty
// for the two items HandOff prints itself.
TEST(PrintMenuTable, EveryItemWithItsHeadingLabelAndTip)
{
    struct Row
    {
        int i;
        const char16_t *heading;
        const char16_t *label;
        const char16_t *tip;
    };
    const std::vector<Row> rows = {
        {17, u"●宛名書き　印刷", u"各種はがき・封筒への宛名書き", u"Merovan"},
        {18, u"●宛名書き　印刷", u"宛名ラベル・タックシール", u""},
        {5, u"●宛名書き　印刷", u"ワープロの文頭へデータ挿入", u"Quilmet"},
        {19, u"●データ（一覧）　印刷", u"A4紙へデータ　印刷", u""},
        {16, u"●納品書　印刷", u"A4紙へ納品書　印刷", u"Brisova"},
        {0, u"●郵便振替用紙　印刷", u"通常払込み（青・赤）", u"Pardeen"},
        {11, u"●郵便振替用紙　印刷", u"電信払込み・電信振替（青・赤）", u"Pardeen"},
        {12, u"●送り状　印刷", u"ゆうパック送り状【普通連票】", u"Holmira"},
        {13, u"●送り状　印刷", u"ゆうパック送り状【代引連票】", u"Holmira"},
        {14, u"●送り状　印刷", u"ゆうパック送り状【着払連票】", u"Holmira"},
        {15, u"●送り状　印刷", u"クロネコ送り状（普通・クール・コレクト）", u"Zentaru"},
    };
    const auto items = links::printMenuItems();
    // Guards the indexing below when the menu has fewer items than rows.
    ASSERT_GE(items.size(), rows.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(items[k].index, rows[k].i);
        EXPECT_EQ(items[k].heading, QString::fromUtf16(rows[k].heading));
        EXPECT_EQ(items[k].label, QString::fromUtf16(rows[k].label));
        EXPECT_EQ(items[k].toolTip(), QString::fromUtf16(rows[k].tip));
    }
}

} // namespace
