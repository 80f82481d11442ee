/*
 * Blocks a thread on a condition variable until a permit arrives or a steady-clock deadline
 * passes.
 */
#include "SteadyParker.h"

#include <chrono>

namespace sys {

void SteadyParker::Park(int64_t deadline)
{
    const std::chrono::steady_clock::time_point until{std::chrono::nanoseconds(deadline)};
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait_until(lock, until, [this] { return permit_; });
    // Several Unpark calls before this leave one permit, which this return uses up, even when the
    // deadline has passed too.
    permit_ = false;
}

void SteadyParker::Park()
{
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [this] { return permit_; });
    permit_ = false;
}

void SteadyParker::Unpark()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        permit_ = true;
    }
    cv_.notify_one();
}

}  // namespace sys
