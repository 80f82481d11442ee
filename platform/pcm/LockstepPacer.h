#pragma once

#include "Pacer.h"
#include "VirtualState.h"

#include "sys/TimeSource.h"

#include <memory>

namespace pcm {

// Renders faster than real time: before each period the consumer moves the
// virtual clock to the period's end, or a whole step beyond it, so every timed
// participant has delivered what falls into it. Held until released; ends
// exactly at the stop time.
class LockstepPacer final : public Pacer {
public:
    explicit LockstepPacer(std::shared_ptr<VirtualState> state);
    ~LockstepPacer() override;

    int64_t Now() const override;
    std::optional<int64_t> AwaitPeriod(int64_t start, int64_t end) override;
    void PeriodDone(int64_t until) override;
    void Idle() override { parker_->Park(); }
    void Wake() override { parker_->Unpark(); }
    bool WaitsForProducer() const override { return true; }

private:
    std::shared_ptr<VirtualState> state_;
    std::unique_ptr<sys::Parker> parker_;
};

}  // namespace pcm
