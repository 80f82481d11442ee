#include "kit/RecursiveMutex.h"

namespace kit {

void RecursiveMutex::lock()
{
    mutex_.lock();
    Entered_();
}

bool RecursiveMutex::try_lock()
{
    if (!mutex_.try_lock())
        return false;
    Entered_();
    return true;
}

void RecursiveMutex::unlock()
{
    if (--depth_ == 0)
        owner_.store(std::thread::id(), std::memory_order_relaxed);
    mutex_.unlock();
}

// Only the calling thread ever stores its own id, so a relaxed load sees it exactly
// when this thread holds the mutex.
bool RecursiveMutex::HeldByCurrentThread() const
{
    return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void RecursiveMutex::Entered_()
{
    if (depth_++ == 0)
        owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

} // namespace kit
