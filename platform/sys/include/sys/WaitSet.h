#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace sys {

// A set of auto-reset flags with a wait for any of them: the Linux form of a
// group of auto-reset events and a wait for multiple objects.
class WaitSet {
public:
    static constexpr int kTimeout = -1;
    static constexpr int kCancelled = -2;
    static constexpr int kFailed = -3;
    static constexpr std::chrono::milliseconds kInfinite{-1};

    explicit WaitSet(std::size_t count);
    WaitSet(const WaitSet&) = delete;
    WaitSet& operator=(const WaitSet&) = delete;

    std::size_t Size() const { return flags_.size(); }

    // Throws std::out_of_range for an index outside the set.
    void Set(std::size_t index);

    // The lowest set index, which is cleared; kTimeout when the time ran out;
    // kCancelled at once after Cancel; kFailed once after InjectFailure.
    int WaitAny(std::chrono::milliseconds timeout = kInfinite);

    // Wakes every waiter; from now on every wait returns kCancelled.
    void Cancel();

    // Test hook: the next wait fails.
    void InjectFailure();

private:
    int Ready_();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<bool> flags_;
    bool cancelled_ = false;
    bool failNext_ = false;
};

}  // namespace sys
