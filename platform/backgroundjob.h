#pragma once
// Work that start-up hands to a second thread while the main thread goes on, waited for when its
// result is needed and at the latest when the job goes away. Where no thread can be started (the
// process has no room for another stack), start says so and the owner does the work itself when
// it needs it, as it would without the job.
#include <functional>
#include <thread>

namespace platform {

class BackgroundJob
{
public:
    BackgroundJob() = default;
    ~BackgroundJob() { wait(); }
    BackgroundJob(const BackgroundJob &) = delete;
    BackgroundJob &operator=(const BackgroundJob &) = delete;

    // Starts work on a thread of its own; false when no thread could be started, and then the
    // work has not run. A job runs one piece of work: a second start gives false.
    bool start(std::function<void()> work);
    // Returns once the work has ended (at once when none was started). Only the thread that
    // started the job waits for it.
    void wait();
    // Started, whether or not it has ended yet.
    bool started() const { return started_; }

private:
    std::thread thread_;
    bool started_ = false;
};

} // namespace platform
