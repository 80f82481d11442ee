#pragma once

#include "pcm/Underruns.h"

#include <cstdint>

namespace pcm {

// A sound device that plays from a buffer of its own on a clock of its own.
// The consumer writes a period whenever the device has room for one, so the
// device's clock, not the system's, sets the pace. Waits are made on the
// consumer thread only; Wake is safe from any thread.
class PacedDevice {
public:
    struct Room {
        enum class Kind {
            Ready,    // room for a period at least
            Woken,    // Wake was called: the consumer looks at its state again
            NoClock,  // the device takes every write at once and sets no pace
        };
        Kind kind = Kind::Ready;
        int64_t time = 0;        // when the room was seen, on the clock of Now
        uint32_t frames = 0;     // the room then
        bool waited = false;     // the device had no room when the wait began: it sets the pace now
        bool restarted = false;  // the device started afresh (after an underrun) since the last wait
    };

    virtual ~PacedDevice() = default;

    // The clock the device's pace is compared with.
    virtual int64_t Now() const = 0;
    // Valid once the device is configured.
    virtual uint32_t Rate() const = 0;
    virtual uint32_t PeriodFrames() const = 0;
    virtual uint32_t BufferFrames() const = 0;

    // Blocks until the device has room for a period or until Wake.
    virtual Room WaitForRoom() = 0;
    // Whether SleepUntil sleeps: the device is then topped up in batches while
    // its source rests. A device without it is topped up period by period.
    virtual bool CanRest() const { return false; }
    // Blocks until time, on the clock of Now, without looking at the device;
    // false when Wake ended it first.
    virtual bool SleepUntil(int64_t time)
    {
        (void)time;
        return true;
    }
    virtual void Wake() = 0;
    // The device's rooms come this much later (nanoseconds) than its own time
    // had them: it played that much silence after taking frames written to it,
    // though it reported no underrun (a sound server's stream that ran dry).
    virtual void ReportSilencePutIn(int64_t nanoseconds) { (void)nanoseconds; }

    // Whether the consumer waits for a late producer instead of playing stale bytes.
    virtual bool WaitsForProducer() const { return false; }
};

}  // namespace pcm
