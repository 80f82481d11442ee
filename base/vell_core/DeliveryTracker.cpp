#include "vell_core/DeliveryTracker.h"

#include <algorithm>

namespace notify {

void DeliveryTracker::Begin(const void* receiver)
{
    deliveries_.push_back({receiver, std::this_thread::get_id()});
}

void DeliveryTracker::End(const void* receiver)
{
    const std::thread::id self = std::this_thread::get_id();
    // The newest matching entry: deliveries nest on one thread like calls.
    const auto found = std::find_if(deliveries_.rbegin(), deliveries_.rend(), [&](const Delivery& delivery) {
        return delivery.receiver == receiver && delivery.thread == self;
    });
    if (found != deliveries_.rend())
        deliveries_.erase(std::next(found).base());
    ended_.notify_all();
}

void DeliveryTracker::WaitForOtherThreads(std::unique_lock<std::mutex>& registryLock, const void* receiver)
{
    ended_.wait(registryLock, [&] { return !OtherThreadDelivers_(receiver); });
}

bool DeliveryTracker::OtherThreadDelivers_(const void* receiver) const
{
    const std::thread::id self = std::this_thread::get_id();
    return std::any_of(deliveries_.begin(), deliveries_.end(), [&](const Delivery& delivery) {
        return delivery.receiver == receiver && delivery.thread != self;
    });
}

} // namespace notify
