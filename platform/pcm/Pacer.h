#pragma once

#include <cstdint>
#include <optional>

namespace pcm {

// Decides when the consumer takes each period, on the device's clock.
class Pacer {
public:
    virtual ~Pacer() = default;

    virtual int64_t Now() const = 0;

    // Blocks until the period [start, end) is due, or until Wake. Returns the
    // time up to which it may be consumed (end, or earlier when the device
    // stops inside it); nothing when the caller should look at its state again.
    virtual std::optional<int64_t> AwaitPeriod(int64_t start, int64_t end) = 0;

    // Whether the source rests (its next periods are silence until something
    // new reaches it); set before each AwaitPeriod. A pacer may then take
    // periods in larger batches, less often.
    virtual void SetResting(bool resting) { (void)resting; }

    // The time at which the listener hears the period that starts at start
    // on the pacer's own count of periods; none while nobody knows yet (a
    // device that sets its own pace fills its buffer before it plays).
    virtual std::optional<int64_t> PeriodStart(int64_t start) const { return start; }

    // Whether the device plays what it is given at the pace of its own clock,
    // its time line settled: a sound server starts to play a new stream, or
    // one on a sink it resumes, only some time after the stream's first frames.
    virtual bool Sounding() const { return true; }

    // The consumer has handed on everything up to until.
    virtual void PeriodDone(int64_t until) { (void)until; }

    // The backend has started playing afresh.
    virtual void Started() {}

    // Nothing to consume: blocks until Wake.
    virtual void Idle() = 0;
    virtual void Wake() = 0;

    // Whether the consumer waits for a late producer instead of playing stale bytes.
    virtual bool WaitsForProducer() const { return false; }
};

}  // namespace pcm
