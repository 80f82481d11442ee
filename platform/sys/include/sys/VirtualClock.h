#pragma once

#include "sys/TimeSource.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>

namespace sys {

// A time source for tests and renders: time starts at 0 and moves only through
// AdvanceTo, which lets every participant run to its next Park before moving
// on, so timed threads behave deterministically. Never call AdvanceTo while
// holding a lock that a participant needs: it waits for them.
class VirtualClock final : public TimeSource {
public:
    VirtualClock() = default;
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    int64_t Now() const override;
    std::unique_ptr<Parker> CreateParker() override;

    // Waits until every participant is parked; then, deadline by deadline up to
    // t, sets the time to the earliest deadline, wakes those parked until it and
    // waits until all are parked again; finally the time becomes t.
    void AdvanceTo(int64_t t);

private:
    class Participant;

    void WaitUntilAllParked_(std::unique_lock<std::mutex>& lock);

    std::mutex advanceMutex_;
    std::mutex mutex_;
    std::condition_variable allParked_;
    std::list<Participant*> participants_;
    std::atomic<int64_t> now_{0};
};

}  // namespace sys
