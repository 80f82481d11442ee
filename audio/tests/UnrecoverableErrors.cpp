/*
 * Collects the error texts an EventObserver delivers to a static callback, and lets a test copy
 * them or block until enough have arrived. The mutex guards the list between the delivering and
 * the waiting thread.
 */
#include "UnrecoverableErrors.h"

UnrecoverableErrors::UnrecoverableErrors()
{
    observer_.SetCallbackFunc(&UnrecoverableErrors::Callback, this);
    observer_.UnrecoverablePlaybackError(0);
}

std::vector<std::string> UnrecoverableErrors::Texts()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
}

void UnrecoverableErrors::WaitForCount(size_t count)
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return texts_.size() >= count; });
}

void UnrecoverableErrors::Callback(int, int, const char* text, void* context)
{
    // The context is the object the constructor registered along with the callback.
    auto* self = static_cast<UnrecoverableErrors*>(context);
    {
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->texts_.emplace_back(text);
    }
    // Notifying after the lock is released lets a woken waiter take the mutex at once.
    self->changed_.notify_all();
}
