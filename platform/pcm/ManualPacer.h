#pragma once

#include "Pacer.h"

#include "sys/VirtualClock.h"

#include <memory>

namespace pcm {

// The consumer is a participant of a virtual clock and takes each period when
// the clock reaches its end.
class ManualPacer final : public Pacer {
public:
    explicit ManualPacer(sys::VirtualClock& clock) : clock_(clock), parker_(clock.CreateParker()) {}

    int64_t Now() const override { return clock_.Now(); }
    std::optional<int64_t> AwaitPeriod(int64_t start, int64_t end) override;
    void Idle() override { parker_->Park(); }
    void Wake() override { parker_->Unpark(); }

private:
    sys::VirtualClock& clock_;
    std::unique_ptr<sys::Parker> parker_;
};

}  // namespace pcm
