/*
 * Turns SIGTERM and SIGHUP into work done on the event loop. onSessionSignal writes one byte into
 * a non-blocking pipe, and a socket notifier on its read end drains it and calls the installed
 * callback. stopRunsOnSessionEnd swaps in onStopSignal, which only raises a flag that a run inside
 * a StopScope polls.
 */
#include "platform/sessionend.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

int wakePipe[2] = {-1, -1};
volatile sig_atomic_t closing = 0;
volatile sig_atomic_t runActive = 0;
volatile sig_atomic_t stopAsked = 0;

void onSessionSignal(int sig)
{
    // closing is never cleared, so a repeat exits with 128 + the signal number, 143 for SIGTERM.
    if (closing)
        ::_exit(128 + sig);
    closing = 1;
    const int saved = errno;
    const char byte = char(sig);
    [[maybe_unused]] const auto n = ::write(wakePipe[1], &byte, 1);
    errno = saved;
}

void onStopSignal(int sig)
{
    if (!runActive || stopAsked)
        ::_exit(128 + sig);
    stopAsked = 1;
}

bool setHandler(void (*handler)(int))
{
    struct sigaction sa = {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &sa, nullptr) == 0 && ::sigaction(SIGHUP, &sa, nullptr) == 0;
}

} // namespace

bool installSessionEndSignals(std::function<void()> onFirst)
{
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    auto *notifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onFirst = std::move(onFirst)] {
        char buffer[16];
        while (::read(wakePipe[0], buffer, sizeof buffer) > 0) {
        }
        onFirst();
    });
    return setHandler(onSessionSignal);
}

void stopRunsOnSessionEnd()
{
    setHandler(onStopSignal);
}

bool stopRequested()
{
    return stopAsked != 0;
}

// The flag is cleared before runActive is set, so a signal landing between the two is not lost.
StopScope::StopScope()
{
    stopAsked = 0;
    runActive = 1;
}

// runActive drops first, so a signal arriving now exits instead of setting a flag that the next
// line would wipe.
StopScope::~StopScope()
{
    runActive = 0;
    stopAsked = 0;
}

} // namespace platform
