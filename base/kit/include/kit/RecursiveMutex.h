#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace kit {

// A recursive mutex that knows whether the calling thread holds it and how often.
// Code that must call out with the lock fully released (a callee may wait for another
// lock that is taken before this one) checks HeldByCurrentThread first: with a
// recursive mutex, one level released by a callee still leaves the caller's level held.
class RecursiveMutex {
public:
    RecursiveMutex() = default;
    RecursiveMutex(const RecursiveMutex&) = delete;
    RecursiveMutex& operator=(const RecursiveMutex&) = delete;

    void lock();
    bool try_lock();
    void unlock();

    bool HeldByCurrentThread() const;

private:
    void Entered_();

    std::recursive_mutex mutex_;
    std::atomic<std::thread::id> owner_{};
    unsigned depth_ = 0; // the owner's hold count, written only by the owner
};

} // namespace kit
