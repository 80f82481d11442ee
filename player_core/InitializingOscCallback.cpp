/*
 * Collects Osc events with their delays during initialization instead of executing them. The queue
 * is bounded and guarded by a mutex, and readers get a copy.
 */
#include "player_core/InitializingOscCallback.h"

#include <stdexcept>

void InitializingOscCallback::ExecuteEvent(const CL::Osc&, unsigned)
{
    throw std::runtime_error("Osc command is not supported during initialization");
}

void InitializingOscCallback::EnqueueOscEvent(const CL::Osc& event, unsigned delay)
{
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.emplace_back(event, delay);
    // Once the limit is passed the oldest event is dropped, so the newest ones survive.
    if (queue_.size() > kMaxQueued)
        queue_.pop_front();
}

std::list<InitializingOscCallback::QueuedEvent> InitializingOscCallback::GetQueue() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_;
}
