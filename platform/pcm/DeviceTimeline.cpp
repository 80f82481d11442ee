#include "DeviceTimeline.h"

#include <algorithm>
#include <cmath>

namespace pcm {
namespace {

constexpr double kNanosecondsPerSecond = 1e9;
// The nominal period counts as much as this many periods of observation: a
// card's rate is within a fraction of a percent of its nominal one.
constexpr double kNominalSeconds = 0.5;
// The line fits about this much of the past, so that a change of the card's
// rate (it warms up) is followed within it.
constexpr double kMemorySeconds = 30;
// Room is never seen before it appears, only after: a thread (ours, or a sound
// server's client thread) that runs late sees it late. Such a time counts as
// at most this much after the line, so one late wake-up cannot bend it.
constexpr double kMostLateNanoseconds = 1e6;
// How long the line follows the earliest times at once, after its start.
constexpr double kYoungSeconds = 0.1;
// How far apart the distances of a run of late times may lie for the run to
// show a device whose time moved: wake-ups made late by a busy machine scatter more.
constexpr double kMovedAgreementNanoseconds = 1.5e6;

}  // namespace

DeviceTimeline::DeviceTimeline(uint32_t rate, uint32_t periodFrames)
    : nominalPeriod_(periodFrames * kNanosecondsPerSecond / rate),
      firstWeight_(std::max<int64_t>(2, std::llround(kNominalSeconds * rate / periodFrames))),
      mostWeight_(std::llround(kMemorySeconds * rate / periodFrames)),
      youngObservations_(std::max<int64_t>(2, std::llround(kYoungSeconds * rate / periodFrames)))
{
}

void DeviceTimeline::Restart()
{
    observed_ = 0;
    lateRun_ = 0;
}

void DeviceTimeline::Observe(int64_t roomTime)
{
    if (observed_++ == 0) {
        origin_ = roomTime;
        current_ = 0;
        period_ = nominalPeriod_;
        return;
    }
    // The gains of a recursive least-squares line over n points; beyond the
    // memory they stay, and older points fade.
    const auto n = static_cast<double>(std::min(firstWeight_ + observed_, mostWeight_));
    const double alpha = 2 * (2 * n - 1) / (n * (n + 1));
    const double beta = 6 / (n * (n + 1));
    current_ += period_;
    const double distance = static_cast<double>(roomTime - origin_) - current_;
    if (distance > kMostLateNanoseconds)
        lateBy_[lateRun_++ % kMovedObservations] = distance;
    else
        lateRun_ = 0;
    const double error = std::min(distance, kMostLateNanoseconds);
    // An early time shows that the line lies too late (room is never seen
    // before it appears). While the line rests on its first few times, it
    // goes down to such a time at once, so that a first time seen late holds
    // neither the first notes late nor the line bent for seconds: the line
    // started late, its slope is not in question. Taken as the slope's error
    // too, a first time 2.6 ms late left the slope short: after 1.2 s of times
    // on the line, it still put the room half a millisecond early 3.5 s on, at
    // the end of a rest.
    if (error < 0 && observed_ <= youngObservations_) {
        current_ += error;
        return;
    }
    current_ += alpha * error;
    period_ += beta * error;
}

int64_t DeviceTimeline::Moved() const
{
    if (lateRun_ < kMovedObservations)
        return 0;
    const auto [least, most] = std::minmax_element(lateBy_.begin(), lateBy_.end());
    return *most - *least <= kMovedAgreementNanoseconds ? std::llround(*least) : 0;
}

void DeviceTimeline::Skip()
{
    current_ += period_;
}

int64_t DeviceTimeline::Current() const
{
    return origin_ + std::llround(current_);
}

int64_t DeviceTimeline::Ahead(int64_t periods) const
{
    return origin_ + std::llround(current_ + static_cast<double>(periods) * period_);
}

}  // namespace pcm
