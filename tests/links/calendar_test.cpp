// Sending the newest history entry to the calendar programs: the file, the question, the waits
// and the signal, with the first and the second calendar and both mouse buttons.
#include "links/calendar.h"
#include "links/siblings.h"
#include "platform/testing/recordingdesktop.h"
#include "platform/testing/scriptedprompter.h"
#include "tests/support/tempdir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace links;
using platform::Prompter;

namespace {

// Window title that the fake desktop reports for the first calendar once its program has started.
// The tests compare the fronted and signalled windows against it.
const QString kDorvalis = QStringLiteral("Dorvalis[Wendaloomアプリ]");
// History line passed to every send as the newest history entry. Its encoded form is what ends up
// in the selection file.
const QString kLine = QStringLiteral("山田太郎   [0:取引先]");

// Each test gets fresh temporary exchange and program folders, a scripted prompter, and a
// recording desktop. Counters record how often SendToCalendar calls back to hide the panel,
// activate it again, or pause while waiting for a window.
class CalendarTest : public ::testing::Test
{
protected:
    CalendarTest()
    {
        // The .keep files make both folders exist from the start, so a test only has to add
        // programs or read what the send wrote.
        dir.writeBytes(QStringLiteral("exchange/.keep"), {});
        dir.writeBytes(QStringLiteral("program/.keep"), {});
    }
    void install(const QString &name)
    {
        // Any content will do. The file just has to exist with the owner execute bit, so the code
        // under test finds a runnable calendar program under that name.
        dir.writeBytes(QStringLiteral("program/") + name, "#!/bin/sh\n");
        QFile::setPermissions(dir.path(QStringLiteral("program/") + name),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    CalendarOutcome send(const QString &line, const QString &secondTitle, bool right)
    {
        // A new context is built for each send, so changes that a test makes to the fakes between
        // sends take effect.
        CalendarContext c{prompter,
                          desktop,
                          QStringLiteral("Marbello[Wendaloomアプリ]"),
                          dir.path(QStringLiteral("program")),
                          dir.path(QStringLiteral("exchange")),
                          300,
                          [this] {
                              // Each pause must come while the busy callback has last been set
                              // true. A pause outside the hourglass fails the test.
                              EXPECT_TRUE(busy) << "the wait shows the hourglass";
                              ++pauses;
                          },
                          [this](bool waiting) { busy = waiting; }};
        // The last two callbacks count panel hides and reactivations. The left button is expected
        // to hide once, and the right button to activate once.
        return SendToCalendar(
            c, line, secondTitle, right, [this] { ++hidden; }, [this] { ++activated; });
    }
    QByteArray selection() const { return dir.readBytes(QStringLiteral("exchange/pSelect.sys")); }
    QString program(const QString &name) const
    {
        // Each recorded start is the program path followed by a space and its arguments. With no
        // argument, the string ends in that space.
        return dir.path(QStringLiteral("program/") + name) + QLatin1Char(' ');
    }

    testsupport::TempDir dir;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    int hidden = 0;
    int activated = 0;
    int pauses = 0;
    // Holds the last value given to the busy callback. After a wait that ran out it must be false
    // again.
    bool busy = false;
};

} // namespace

// With no history line, the send shows one plain message under the context's caption. It then
// returns NoHistory before any file, start or hide.
TEST_F(CalendarTest, EmptyHistoryOnlyTellsAndWritesNothing)
{
    EXPECT_EQ(send(QString(), QString(), false), CalendarOutcome::NoHistory);
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().text, calendarChooseFirstText());
    EXPECT_EQ(prompter.last().title, QStringLiteral("Marbello[Wendaloomアプリ]"));
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::None);
    EXPECT_FALSE(QFile::exists(dir.path(QStringLiteral("exchange/pSelect.sys"))));
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(desktop.started.empty());
}

TEST_F(CalendarTest, FirstCalendarIsStartedAskedAndSignalled)
{
    install(QStringLiteral("rumo"));
    // The calendar's window appears once it has been started.
    desktop.onStart = [this](const QString &, const QStringList &) { desktop.windows.insert(kDorvalis); };
    prompter.answer(Prompter::Answer::Ok);
    EXPECT_EQ(send(kLine, QString(), false), CalendarOutcome::Sent);
    // The file holds the encoded history line followed by three CRLF pairs.
    EXPECT_EQ(selection(), QByteArray("\x8e\x52\x93\x63\x91\xbe\x98\x59   [0:\x8e\xe6\x88\xf8\x90\xe6]\r\n\r\n\r\n"));
    ASSERT_EQ(desktop.started.size(), 1u);
    EXPECT_EQ(desktop.started[0], program(QStringLiteral("rumo")));
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().text, QStringLiteral("Dorvalisにアドレスデータを送ります"));
    EXPECT_EQ(prompter.last().title, QStringLiteral("アドレスデータを送る"));
    EXPECT_EQ(prompter.last().buttons, Prompter::Buttons::OkCancel);
    EXPECT_EQ(desktop.fronted, std::vector<QString>{kDorvalis});
    // The signal is sent to the calendar's window title, with " 123_1" appended after a space.
    EXPECT_EQ(desktop.signalled, std::vector<QString>{kDorvalis + QStringLiteral(" 123_1")});
    EXPECT_EQ(hidden, 1); // the left button closes the panel
    EXPECT_EQ(activated, 0);
}

// Clearing the windows while the question shows means the window is gone after Ok. The program is
// therefore started a second time, while only one signal is sent.
TEST_F(CalendarTest, RightButtonKeepsThePanelAndComesBackAndAWindowClosedMeanwhileIsStartedAgain)
{
    install(QStringLiteral("rumo"));
    desktop.onStart = [this](const QString &, const QStringList &) { desktop.windows.insert(kDorvalis); };
    // The user closes the calendar while the question shows.
    prompter.onMessage = [this] { desktop.windows.clear(); };
    prompter.answer(Prompter::Answer::Ok);
    EXPECT_EQ(send(kLine, QString(), true), CalendarOutcome::Sent);
    EXPECT_EQ(desktop.started.size(), 2u);
    EXPECT_EQ(desktop.signalled.size(), 1u);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(activated, 1);
}

TEST_F(CalendarTest, CancelAndAWindowThatNeverAppears)
{
    install(QStringLiteral("rumo"));
    desktop.onStart = [this](const QString &, const QStringList &) { desktop.windows.insert(kDorvalis); };
    prompter.answer(Prompter::Answer::Cancel);
    EXPECT_EQ(send(kLine, QString(), false), CalendarOutcome::Cancelled);
    EXPECT_TRUE(desktop.signalled.empty());
    // Even a cancelled send leaves the selection file, because it is written before the question.
    EXPECT_FALSE(selection().isEmpty()) << "the file is written before the question";

    // A calendar that never shows its window: the wait ends at its limit with a message.
    desktop.onStart = nullptr;
    desktop.windows.clear();
    prompter.clear();
    pauses = 0;
    // With no onStart hook, the window never appears. The wait pauses at least once, then gives up
    // with its own message and sends no signal.
    EXPECT_EQ(send(kLine, QString(), false), CalendarOutcome::NeverAppeared);
    EXPECT_GT(pauses, 0);
    EXPECT_FALSE(busy);
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().text, calendarNeverAppearedText());
    EXPECT_TRUE(desktop.signalled.empty());
}

// A second calendar is found by the title stored for it, not by starting its program. Its window
// already exists here.
TEST_F(CalendarTest, SecondCalendarByItsStoredTitle)
{
    const QString title = QStringLiteral("Dorvalis 2026[Wendaloomアプリ]");
    install(QStringLiteral("rumox"));
    desktop.windows.insert(title);
    prompter.answer(Prompter::Answer::Ok);
    EXPECT_EQ(send(kLine, title, false), CalendarOutcome::Sent);
    EXPECT_TRUE(desktop.started.empty()) << "the second calendar is not started";
    EXPECT_EQ(desktop.signalled, std::vector<QString>{title + QStringLiteral(" 123_1")});

    // Its window gone: the send ends without a word after the question.
    desktop.windows.clear();
    desktop.signalled.clear();
    prompter.clear();
    prompter.answer(Prompter::Answer::Ok);
    // When the stored title has no window, the send returns NoWindow. The question is still the
    // only prompt.
    EXPECT_EQ(send(kLine, title, false), CalendarOutcome::NoWindow);
    EXPECT_EQ(prompter.calls().size(), 1u);
    EXPECT_TRUE(desktop.signalled.empty());
}

// Neither calendar program is installed, so both the empty and the stored second title lead to the
// same warning offer. Yes opens the home page.
TEST_F(CalendarTest, MissingCalendarProgramsLeadToTheInstallOffer)
{
    for (const QString &second : {QString(), QStringLiteral("Dorvalis2[Wendaloomアプリ]")}) {
        SCOPED_TRACE(second.toStdString());
        prompter.clear();
        desktop.opened.clear();
        prompter.answer(Prompter::Answer::Yes);
        EXPECT_EQ(send(kLine, second, false), CalendarOutcome::InstallOffered);
        ASSERT_EQ(prompter.calls().size(), 1u);
        EXPECT_EQ(prompter.last().text,
                  QStringLiteral("DorvalisVer23 がインストールされていません\r\n"
                                 "DorvalisはWendaloomホームページからダウンロードしていただけます\r\n"
                                 "インストールしますか？"));
        EXPECT_EQ(prompter.last().title, QStringLiteral("[Wendaloomアプリ]"));
        EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
        EXPECT_EQ(prompter.last().buttons, Prompter::Buttons::YesNo);
        EXPECT_EQ(desktop.opened, std::vector<QString>{kHomePage});
    }
}
