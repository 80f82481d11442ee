#pragma once

#include "DeviceTimeline.h"
#include "PacedDevice.h"
#include "Pacer.h"
#include "SteadyPacer.h"

#include "sys/TimeSource.h"

#include <memory>
#include <optional>

namespace pcm {

// Takes a period whenever the device has room for it, so that the device's
// clock drives the rendering, and tells each period the time at which it will
// be heard: the time the room appeared, filtered, plus the sound still ahead
// of it in the device's buffer. The periods that fill the device at a start,
// before it has made room by playing, have no such time: when a sound server
// starts to play them is its own affair, and so are those it takes at once
// right after them, before it makes this thread wait for room, and the first
// few it waited for (the line rests on the earliest of their rooms). Those that refill it after a restart
// (it ran dry) follow sound already heard: the device plays them as soon as it
// is full again, one after another from the restart. A device without a clock of its own
// is paced by the steady clock half a buffer ahead instead. While the source
// rests, the device is topped up three periods at a time, on the line's slope.
class DevicePacer final : public Pacer {
public:
    explicit DevicePacer(PacedDevice& device);

    int64_t Now() const override { return device_.Now(); }
    std::optional<int64_t> AwaitPeriod(int64_t start, int64_t end) override;
    std::optional<int64_t> PeriodStart(int64_t start) const override;
    bool Sounding() const override;
    void Started() override;
    void SetResting(bool resting) override { resting_ = resting; }
    void Idle() override { idle_->Park(); }
    void Wake() override;
    bool WaitsForProducer() const override { return device_.WaitsForProducer(); }

private:
    PacedDevice& device_;
    std::unique_ptr<sys::Parker> idle_;
    std::optional<DeviceTimeline> timeline_;
    // Frames still to be taken, after a start, before the device is full.
    uint32_t filling_ = 0;
    // Frames that may still be taken, once the device is full, on rooms found without a
    // wait before the line starts.
    uint32_t unpacedLeft_ = 0;
    // The line is a fresh stream's first, still too young to time a period.
    bool freshLine_ = true;
    // While the device is refilled after a restart, when the period taken last is heard.
    std::optional<int64_t> refillHeard_;
    std::unique_ptr<SteadyPacer> steady_;
    bool resting_ = false;
    // The room the device had left when the last period was taken, by its report.
    uint32_t roomLeft_ = 0;
    // The periods taken on the line's slope alone since it last saw the device.
    int64_t restPeriods_ = 0;
    // The last period was taken on the line's slope during or right after a
    // rest: a room found now, without a wait, says nothing of when it appeared.
    bool restEnding_ = false;
};

}  // namespace pcm
