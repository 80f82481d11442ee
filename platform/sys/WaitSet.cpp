/*
 * Lets threads wait for any one of a fixed number of flags. Set, Cancel and InjectFailure change
 * the state under the mutex and wake the waiters; WaitAny takes its result from Ready_.
 */
#include "sys/WaitSet.h"

#include <stdexcept>
#include <string>

namespace sys {

WaitSet::WaitSet(std::size_t count) : flags_(count, false) {}

void WaitSet::Set(std::size_t index)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (index >= flags_.size())
            throw std::out_of_range("WaitSet::Set: index " + std::to_string(index) + " outside a set of " +
                                    std::to_string(flags_.size()));
        flags_[index] = true;
    }
    changed_.notify_all();
}

// Needs mutex_ held. Cancellation comes first and stays, an injected failure is reported once, and
// a flag is cleared as it is returned. The lowest index wins: with 0 and 2 set, one call gives 0
// and the next 2.
int WaitSet::Ready_()
{
    if (cancelled_)
        return kCancelled;
    if (failNext_) {
        failNext_ = false;
        return kFailed;
    }
    for (std::size_t i = 0; i < flags_.size(); ++i) {
        if (flags_[i]) {
            flags_[i] = false;
            return static_cast<int>(i);
        }
    }
    return kTimeout;
}

int WaitSet::WaitAny(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(mutex_);
    int result = Ready_();
    if (result != kTimeout)
        return result;
    // Ready_ uses up what it finds, so the predicate must keep its result; asking again after the
    // wait would lose it.
    const auto ready = [&] { return (result = Ready_()) != kTimeout; };
    // A negative timeout waits without limit.
    if (timeout < std::chrono::milliseconds::zero())
        changed_.wait(lock, ready);
    else
        changed_.wait_for(lock, timeout, ready);
    return result;
}

void WaitSet::Cancel()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cancelled_ = true;
    }
    changed_.notify_all();
}

void WaitSet::InjectFailure()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        failNext_ = true;
    }
    changed_.notify_all();
}

}  // namespace sys
