/*
 * Runs one piece of work on its own std::thread and joins it in wait.
 */
#include "platform/backgroundjob.h"

#include <system_error>

namespace platform {

bool BackgroundJob::start(std::function<void()> work)
{
    if (started_)
        return false;
    try {
        // std::thread throws std::system_error when no thread can start, so started_ stays false.
        thread_ = std::thread(std::move(work));
    } catch (const std::system_error &) {
        return false;
    }
    started_ = true;
    return true;
}

void BackgroundJob::wait()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace platform
