#pragma once

#include "Backend.h"
#include "PacedDevice.h"
#include "UnderrunCounter.h"
#include "VirtualBackend.h"
#include "VirtualState.h"

#include "sys/TimeSource.h"

#include <memory>
#include <string>

namespace pcm {

// A virtual device that plays like a sound card: from a buffer of four
// periods, on a clock of its own that runs at a set rate against the virtual
// clock. The consumer waits for room by moving the virtual clock on to the
// moment the card has played enough; a card that runs dry counts an underrun
// and starts again once its buffer is full. Held until released, and ends
// when its next period would start after the stop time, as lockstep devices do.
class VirtualCard final : public Backend, public PacedDevice {
public:
    VirtualCard(const std::string& name, std::shared_ptr<VirtualState> state);
    ~VirtualCard() override;

    Result Configure(const Format& format) override;
    Result Start() override;
    Result Stop() override { return 0; }
    Result Write(const int16_t* frames, uint32_t count) override;
    Result Close() override { return recorder_.Close(); }
    Underruns GetUnderruns() const override { return underruns_.Get(); }
    void SetSourceResting(bool resting) override { underruns_.SetSounding(!resting); }
    int64_t RenderLead() const override;

    int64_t Now() const override;
    uint32_t Rate() const override { return rate_; }
    uint32_t PeriodFrames() const override { return rate_ / 100; }
    uint32_t BufferFrames() const override { return 4 * PeriodFrames(); }
    Room WaitForRoom() override;
    void Wake() override { parker_->Unpark(); }
    bool WaitsForProducer() const override { return true; }

private:
    // The frames the card has taken from its buffer by time t, whether it had them or not.
    uint64_t Taken_(int64_t t) const;
    // The first time by which the card has taken frames frames.
    int64_t TimeTaken_(uint64_t frames) const;
    void CheckUnderrun_(int64_t now);
    // Ends the device at its stop time; true when it has ended.
    bool Finish_(int64_t until);

    std::shared_ptr<VirtualState> state_;
    VirtualBackend recorder_;
    UnderrunCounter underruns_;
    std::unique_ptr<sys::Parker> parker_;
    uint32_t rate_ = 44100;
    // Consumer thread only: since the card last started.
    uint64_t written_ = 0;
    bool playing_ = false;
    int64_t startedAt_ = 0;
    bool restarted_ = false;
};

}  // namespace pcm
