#pragma once

#include "Pacer.h"

#include "sys/TimeSource.h"

#include <memory>

namespace pcm {

// Real time: each period is taken lead nanoseconds before it ends, so a
// device with its own buffer never runs dry, and a device that accepts every
// write at once (or none at all) still plays at the real rate.
class SteadyPacer final : public Pacer {
public:
    explicit SteadyPacer(int64_t lead);

    int64_t Now() const override;
    std::optional<int64_t> AwaitPeriod(int64_t start, int64_t end) override;
    void Idle() override;
    void Wake() override;

private:
    int64_t lead_;
    std::unique_ptr<sys::Parker> parker_;
};

}  // namespace pcm
