// kolvo and the session ending: SIGTERM during an import stops it between two rows, keeps the
// rows written before it and reports their count; outside a run the signal ends kolvo as ever.
#include "platform/sessionend.h"
#include "tests/support/childprocess.h"
#include "tests/tool/toolfixture.h"
#include "tool/csvlayout.h"
#include "tool/groupentries.h"
#include "tool/importer.h"
#include "tool/progress.h"
#include "tool/toolmessages.h"

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace tooltest;
using namespace tool;

namespace {

// Sends the signal to the process itself when the given row begins.
class SignalAtRow : public ProgressSink
{
public:
    // Counts rowStarted calls from 1 and raises sig_ in this very process on the row_-th one, so
    // the signal arrives inside that row.
    SignalAtRow(int row, int sig) : row_(row), sig_(sig) {}
    void rowStarted() override
    {
        // Pre-increment makes the first row 1, and the count passes row_ after one match, so the
        // signal is raised once.
        if (++started_ == row_)
            ::raise(sig_);
    }

private:
    int row_;
    int sig_;
    int started_ = 0;
};

using testsupport::inChildProcess;

} // namespace

TEST(ImportStop, SignalDuringTheImportStopsAtTheNextRowAndReportsTheCount)
{
    // written equals atRow in every case: the row that saw the signal is still stored, and then
    // the run stops. At row 5 no row is left to skip, so the outcome is a complete run with the
    // plain count message.
    struct Case
    {
        const char *why;
        int sig;
        int atRow;
        int written;
        QString csv;
    } cases[] = {
        {"SIGTERM at the third of five rows", SIGTERM, 3, 3, {}},
        {"SIGHUP at the first row", SIGHUP, 1, 1, {}},
        {"SIGTERM at the last row: the run was complete", SIGTERM, 5, 5, {}},
    };
    // The handlers go in once for all cases and are set back to SIG_DFL after the loop, so later
    // tests in this process run with the default actions.
    platform::stopRunsOnSessionEnd();
    for (const Case &c : cases) {
        testsupport::TempDir dir;
        const QString root = makeDataRoot(dir);
        const QString folder = store::GroupFolderPath(root, 2);
        QStringList lines;
        for (int i = 1; i <= 5; ++i)
            lines << QStringLiteral("1,,,,山田%1,,,,,,,,,,,,,,,,,").arg(i);
        dir.writeLines(QStringLiteral("in.csv"), lines);
        GroupEntries entries;
        platform::testing::ScriptedPrompter prompter;
        prompter.answer(Answer::Yes);
        SignalAtRow progress(c.atRow, c.sig);
        const ImportOutcome outcome =
            runFileImport(folder, entries, dir.path(QStringLiteral("in.csv")), prompter, progress);
        EXPECT_EQ(store::ListGroupFolder(folder).size(), c.written) << c.why;
        if (c.written < 5) {
            EXPECT_EQ(outcome.status, ImportOutcome::Status::Stopped) << c.why;
            EXPECT_EQ(outcome.succeeded(), c.written) << c.why;
            EXPECT_EQ(prompter.last().text, importInterruptedText(c.written, 0)) << c.why;
            EXPECT_EQ(prompter.last().text,
                      QStringLiteral("取り込みを中断しました\r\n%1件成功　0件失敗しました").arg(c.written));
            EXPECT_EQ(prompter.last().icon, Icon::Warning) << c.why;
        } else {
            EXPECT_TRUE(outcome.ok()) << c.why;
            EXPECT_EQ(prompter.last().text, importCountsText(5, 0)) << c.why;
        }
        // Every file written is whole and the list matches the folder.
        for (const QString &name : store::ListGroupFolder(folder))
            EXPECT_TRUE(store::ReadRecordFile(folder + QLatin1Char('/') + name)[store::Name1].startsWith(
                QStringLiteral("山田")));
        EXPECT_EQ(entries.names(), store::ListGroupFolder(folder)) << c.why;
        EXPECT_FALSE(platform::stopRequested()) << "a request does not outlive its run: " << c.why;
    }
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
}

TEST(ImportStop, OutsideARunOrASecondTimeTheSignalEndsKolvo)
{
    // Without a StopScope, SIGTERM ends the child, reported as 128 + SIGTERM. Inside a scope, the
    // first SIGTERM only sets the request (otherwise the child exits with 4) and a second one ends
    // it. SIGHUP inside a scope is a request as well, so the third child reaches exit 0.
    EXPECT_EQ(inChildProcess([] {
                  platform::stopRunsOnSessionEnd();
                  ::raise(SIGTERM);
              }),
              128 + SIGTERM);
    EXPECT_EQ(inChildProcess([] {
                  platform::stopRunsOnSessionEnd();
                  const platform::StopScope run;
                  ::raise(SIGTERM);
                  if (!platform::stopRequested())
                      ::_exit(4);
                  ::raise(SIGTERM);
              }),
              128 + SIGTERM);
    EXPECT_EQ(inChildProcess([] {
                  platform::stopRunsOnSessionEnd();
                  const platform::StopScope run;
                  ::raise(SIGHUP);
                  ::_exit(platform::stopRequested() ? 0 : 4);
              }),
              0);
}
