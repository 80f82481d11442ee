/*
 * Implements a flag that remembers which thread set it, with waits that sleep on a condition
 * variable until Clear signals a change. The waits release the caller's lock while asleep, which
 * is what lets Clear take the mutex.
 */
#include "kit/Flag.h"

namespace kit {

Flag::Flag(std::string name) : name_(std::move(name)) {}

bool Flag::IsSetByOtherThread() const
{
    return set_ && owner_ != std::this_thread::get_id();
}

void Flag::WaitWhileSetByOtherThread(std::unique_lock<std::mutex>& lock)
{
    changed_.wait(lock, [this] { return !IsSetByOtherThread(); });
}

void Flag::WaitWhileSet(std::unique_lock<std::mutex>& lock)
{
    changed_.wait(lock, [this] { return !set_; });
}

void Flag::WaitOnce(std::unique_lock<std::mutex>& lock)
{
    changed_.wait(lock);
}

void Flag::SetForCurrentThread()
{
    set_ = true;
    owner_ = std::this_thread::get_id();
}

// Takes the mutex itself, unlike SetForCurrentThread, so the caller must not already hold it.
void Flag::Clear()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        set_ = false;
        owner_ = std::thread::id();
    }
    changed_.notify_all();
}

bool Flag::IsSet()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return set_;
}

} // namespace kit
