#pragma once

#include "sys/TimeSource.h"

#include <condition_variable>
#include <mutex>

namespace sys {

// Waits on the steady clock; an Unpark that finds the thread running is kept
// as a permit, so no wake-up is ever lost.
class SteadyParker final : public Parker {
public:
    void Park(int64_t deadline) override;
    void Park() override;
    void Unpark() override;

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool permit_ = false;
};

}  // namespace sys
