#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace notify {

// The deliveries a dispatcher is making right now, by the receiver they go to, so
// that removing a receiver can wait until no other thread is still inside it. Every
// operation runs under the dispatcher's registry mutex, which the caller passes or holds.
class DeliveryTracker {
public:
    void Begin(const void* receiver);
    void End(const void* receiver);
    // Waits until no thread but the calling one delivers to receiver. The calling
    // thread's own deliveries are not waited for: a receiver may remove itself.
    void WaitForOtherThreads(std::unique_lock<std::mutex>& registryLock, const void* receiver);

private:
    struct Delivery {
        const void* receiver;
        std::thread::id thread;
    };

    bool OtherThreadDelivers_(const void* receiver) const;

    std::vector<Delivery> deliveries_;
    std::condition_variable ended_;
};

} // namespace notify
