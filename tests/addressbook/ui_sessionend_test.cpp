// The session ending: SIGTERM or SIGHUP closes the window through its own close event, once; a
// second signal while that close runs ends the program at once.
#include "platform/sessionclose.h"
#include "platform/sessionend.h"
#include "tests/support/childprocess.h"

#include <QCloseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class CountingWindow : public QWidget
{
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        event->accept();
    }
};

using testsupport::inChildProcess;

} // namespace

TEST(SessionEnd, ASecondSignalDuringTheCloseEndsAtOnce)
{
    struct Case
    {
        const char *why;
        int first;
        int second;
        int expected;
    } cases[] = {
        {"SIGTERM twice", SIGTERM, SIGTERM, 128 + SIGTERM},
        {"SIGHUP then SIGTERM", SIGHUP, SIGTERM, 128 + SIGTERM},
        {"SIGTERM then SIGHUP", SIGTERM, SIGHUP, 128 + SIGHUP},
    };
    for (const Case &c : cases) {
        const int status = inChildProcess([&] {
            if (!platform::installSessionEndSignals([] {}))
                ::_exit(2);
            ::raise(c.first); // only wakes the event loop
            ::raise(c.second);
            ::_exit(3); // not reached: the second signal ended the process
        });
        EXPECT_EQ(status, c.expected) << c.why;
    }
    // One signal alone leaves the process running until its event loop takes it.
    EXPECT_EQ(inChildProcess([] {
                  platform::installSessionEndSignals([] {});
                  ::raise(SIGHUP);
              }),
              0);
}

TEST(SessionEnd, SigtermClosesTheWindowThroughItsCloseEventOnce)
{
    CountingWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    platform::closeOnSessionEnd(window);
    EXPECT_EQ(window.closes, 0);
    ::raise(SIGTERM);
    EXPECT_EQ(window.closes, 0); // nothing runs inside the handler
    for (int i = 0; i < 500 && window.closes == 0; ++i)
        QTest::qWait(10);
    EXPECT_EQ(window.closes, 1);
    EXPECT_FALSE(window.isVisible());
    QTest::qWait(50);
    EXPECT_EQ(window.closes, 1);
}
