#pragma once
// Runs a piece of a test in a child process of its own (for what ends or signals a process).
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Runs body in a forked child that then ends with status 0; returns the child's exit status, or
// minus the signal that ended it.
inline int inChildProcess(const std::function<void()> &body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Starts body in a forked child that then ends with status 0, and returns at once with the
// child's process id (for a test that signals or kills it; waitpid collects it).
inline pid_t startChildProcess(const std::function<void()> &body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    return pid;
}

} // namespace testsupport
