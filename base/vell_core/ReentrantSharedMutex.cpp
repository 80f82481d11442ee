/*
 * Keeps counts of shared and exclusive holds per thread in a map, guarded by one mutex. The
 * blocking calls wait on a single condition variable until TryExclusive_ or TryShared_ succeeds,
 * while the try_ calls attempt the same step once. Releases lower the caller's counts and wake the
 * waiters when the last exclusive hold or the last reading thread goes. A hold has to be released
 * by the thread that took it.
 */
#include "ReentrantSharedMutex.h"

#include <stdexcept>

namespace vell_core_detail {

ReentrantSharedMutex::Holds& ReentrantSharedMutex::Mine_()
{
    return holds_[std::this_thread::get_id()];
}

// Drops a thread's entry once both counts are zero, so that holds_ does not fill up with threads
// that have let go. The caller must hold mutex_.
void ReentrantSharedMutex::ForgetIfFree_(std::thread::id thread)
{
    const auto found = holds_.find(thread);
    if (found != holds_.end() && found->second.shared == 0 && found->second.exclusive == 0)
        holds_.erase(found);
}

bool ReentrantSharedMutex::TryExclusive_(Holds& holds)
{
    if (holds.exclusive > 0) {
        ++holds.exclusive;
        return true;
    }
    if (holds.shared > 0)
        throw std::logic_error("exclusive access to the change log was asked for by a thread that holds shared access");
    if (writer_ != std::thread::id() || readerThreads_ > 0)
        return false;
    writer_ = std::this_thread::get_id();
    holds.exclusive = 1;
    return true;
}

bool ReentrantSharedMutex::TryShared_(Holds& holds)
{
    // A thread with exclusive access passes here although writer_ is set, because writer_ is that
    // very thread.
    const bool holdsAlready = holds.shared > 0 || holds.exclusive > 0;
    if (!holdsAlready && writer_ != std::thread::id())
        return false;
    // readerThreads_ counts threads, not holds: three nested shared holds by one thread add 1.
    if (holds.shared++ == 0)
        ++readerThreads_;
    return true;
}

void ReentrantSharedMutex::lock()
{
    std::unique_lock<std::mutex> guard(mutex_);
    Holds& holds = Mine_();
    // Element references of an unordered_map survive rehashing.
    changed_.wait(guard, [&] { return TryExclusive_(holds); });
}

bool ReentrantSharedMutex::try_lock()
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (TryExclusive_(Mine_()))
        return true;
    // Mine_ may have made an empty entry just for this attempt, so it is removed again.
    ForgetIfFree_(std::this_thread::get_id());
    return false;
}

void ReentrantSharedMutex::unlock()
{
    std::lock_guard<std::mutex> guard(mutex_);
    const auto found = holds_.find(std::this_thread::get_id());
    if (found == holds_.end() || found->second.exclusive == 0)
        throw std::logic_error("exclusive access to the change log released by a thread that does not hold it");
    if (--found->second.exclusive == 0) {
        writer_ = std::thread::id();
        ForgetIfFree_(found->first);
        changed_.notify_all();
    }
}

void ReentrantSharedMutex::lock_shared()
{
    std::unique_lock<std::mutex> guard(mutex_);
    Holds& holds = Mine_();
    changed_.wait(guard, [&] { return TryShared_(holds); });
}

bool ReentrantSharedMutex::try_lock_shared()
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (TryShared_(Mine_()))
        return true;
    ForgetIfFree_(std::this_thread::get_id());
    return false;
}

void ReentrantSharedMutex::unlock_shared()
{
    std::lock_guard<std::mutex> guard(mutex_);
    const auto found = holds_.find(std::this_thread::get_id());
    if (found == holds_.end() || found->second.shared == 0)
        throw std::logic_error("shared access to the change log released by a thread that does not hold it");
    if (--found->second.shared == 0) {
        ForgetIfFree_(found->first);
        if (--readerThreads_ == 0)
            changed_.notify_all();
    }
}

} // namespace vell_core_detail
