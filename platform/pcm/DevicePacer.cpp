#include "DevicePacer.h"

#include "sys/SteadyTimeSource.h"

#include <algorithm>

namespace pcm {
namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;
// A resting output wakes this long after the line says the room it waits for
// appeared, so that it finds the room there (a sound server reports room in
// whole periods, when its client thread hears of it).
constexpr int64_t kRestWakeSlack = 500000;
// The line has settled once it rests on this many times (a tenth of a second
// after it started): the first rooms after a start come late, until the sound
// server has taken the sound it keeps ahead of its sink. A rest starts only then,
// so that the line holds over the rest.
constexpr int64_t kSettledObservations = 10;
// A rest goes on at most this many periods (5 s at 10 ms) on the line's slope
// alone; then, at the end of a batch, the line starts afresh from the device's
// room, period by period, and the rest goes on once it has settled again. A card's clock that runs a
// little fast or slow thus never takes the rest's wake-ups far from its room.
constexpr int64_t kMostRestPeriods = 500;
// A fresh stream's periods get their time once the line rests on this many rooms. Each
// room is seen when this thread wakes, up to a wake-up late, and the line stays on the
// earliest: resting on the first room alone, it put the first period heard up to a few
// milliseconds early on a busy machine. Nothing is timed so soon after a start (a player
// waits for the device to sound), so those periods are silence.
constexpr int64_t kFirstTimedObservations = 3;

int64_t FramesToNanoseconds(int64_t frames, uint32_t rate)
{
    return frames * kNanosecondsPerSecond / rate;
}

}  // namespace

DevicePacer::DevicePacer(PacedDevice& device)
    : device_(device), idle_(sys::SteadyTimeSource::Instance().CreateParker())
{
}

void DevicePacer::Started()
{
    timeline_.reset();
    refillHeard_.reset();
    freshLine_ = true;
    roomLeft_ = 0;
    restPeriods_ = 0;
    restEnding_ = false;
}

void DevicePacer::Wake()
{
    idle_->Unpark();
    device_.Wake();
    if (steady_)
        steady_->Wake();
}

std::optional<int64_t> DevicePacer::AwaitPeriod(int64_t start, int64_t end)
{
    if (steady_)
        return steady_->AwaitPeriod(start, end);
    // While the source rests, the device is topped up in batches: the
    // consumer sleeps until the device has room for all of its buffer but a
    // period, then takes that room at once. Each period still takes the time
    // the line gives it, so that a message that ends the rest sounds at its time.
    // The rooms seen after such a sleep come late by the sleep's slack and by
    // the whole periods a sound server reports room in: the line does not take
    // them, it goes on at its slope, which holds over the rest.
    const uint32_t period = device_.PeriodFrames();
    const int64_t batch = device_.BufferFrames() / period - 1;
    bool rests = resting_ && batch > 1 && device_.CanRest() && timeline_ &&
                 timeline_->Observed() >= kSettledObservations && filling_ == 0;
    if (rests && roomLeft_ < period && restPeriods_ >= kMostRestPeriods) {
        timeline_->Restart();
        restPeriods_ = 0;
        rests = false;
    }
    if (rests && roomLeft_ < period && !device_.SleepUntil(timeline_->Ahead(batch) + kRestWakeSlack)) {
        roomLeft_ = 0;
        return std::nullopt;
    }
    const PacedDevice::Room room = device_.WaitForRoom();
    roomLeft_ = 0;
    switch (room.kind) {
    case PacedDevice::Room::Kind::Woken:
        return std::nullopt;
    case PacedDevice::Room::Kind::NoClock:
        steady_ = std::make_unique<SteadyPacer>(FramesToNanoseconds(device_.BufferFrames() / 2, device_.Rate()));
        return steady_->AwaitPeriod(start, end);
    case PacedDevice::Room::Kind::Ready:
        break;
    }
    if (!timeline_ || room.restarted) {
        filling_ = device_.BufferFrames();
        unpacedLeft_ = device_.BufferFrames();
    }
    const int64_t periodTime = FramesToNanoseconds(device_.PeriodFrames(), device_.Rate());
    if (!timeline_) {
        timeline_.emplace(device_.Rate(), device_.PeriodFrames());
    } else if (room.restarted) {
        // A device that sounded ran dry: what refills it plays on from where the sound
        // stopped, once the device is full again, right away. Left silent, it cost
        // a buffer of sound after every dry spell, and the notes due in it sounded up
        // to a buffer late in the first period after it.
        if (timeline_->Started() || refillHeard_)
            refillHeard_ = room.time - periodTime;
        timeline_->Restart();
        freshLine_ = false;
    }
    if (refillHeard_ && filling_ > 0)
        *refillHeard_ += periodTime;
    // Room for more than a period appeared that much earlier: a late wake-up
    // does not move the line.
    const int64_t extra = static_cast<int64_t>(room.frames) - device_.PeriodFrames();
    const int64_t roomTime = room.time - FramesToNanoseconds(extra, device_.Rate());
    // The rooms found without a wait when a rest has just ended (a message
    // woke the consumer at some moment within a period) come late by up to a
    // period too, as a sound server reports room in whole periods. Taken, each
    // would move the line by as much as a late room may, at every note after a
    // rest, and bend its slope, which then holds over the next rest: until the
    // consumer waits for room again, the line goes on at its slope.
    const bool foundAfterRest = restEnding_ && !room.waited && timeline_->Started();
    // The periods that fill the device at its start are taken at once. A sound server
    // then takes at once the sound it keeps ahead of its sink, so the room found right
    // after the fill says nothing of the device's pace: taken as the line's first time,
    // it held the line up to a few milliseconds late, and the first notes heard that
    // much early. The line starts with the first room this thread waited for (after
    // a restart, the refill already follows the sound heard), or, should the device
    // never make it wait, once a buffer's worth of rooms were found.
    const bool paced = room.waited || refillHeard_ || unpacedLeft_ == 0;
    if (!room.restarted && (rests || foundAfterRest)) {
        timeline_->Skip();
        ++restPeriods_;
    } else if (timeline_->Started() || (filling_ == 0 && paced)) {
        refillHeard_.reset();
        unpacedLeft_ = 0;
        timeline_->Observe(roomTime);
        restPeriods_ = 0;
        // Silence was put in after the device took our frames: everything is
        // heard that much later from now on. The line starts afresh from this
        // room, so that what follows keeps its time.
        if (const int64_t moved = timeline_->Moved(); moved > 0) {
            device_.ReportSilencePutIn(moved);
            timeline_->Restart();
            timeline_->Observe(roomTime);
        }
        if (timeline_->Observed() >= kFirstTimedObservations)
            freshLine_ = false;
    }
    if (!timeline_->Started() && filling_ == 0)
        unpacedLeft_ -= std::min(unpacedLeft_, device_.PeriodFrames());
    filling_ -= std::min(filling_, device_.PeriodFrames());
    roomLeft_ = room.frames - std::min(room.frames, period);
    // After a rest's period, the next room may be found without a wait; after
    // one so found, only the periods that room still holds.
    restEnding_ = !room.restarted && (rests || (foundAfterRest && roomLeft_ >= period));
    return end;
}

std::optional<int64_t> DevicePacer::PeriodStart(int64_t start) const
{
    if (steady_ || !timeline_)
        return start;
    // A period that fills the device before it first plays: a sound server plays it as
    // soon as its sink next takes sound, before it keeps its usual sound ahead of the sink,
    // so that by the line of the later rooms it would be heard up to 9 ms early. One that
    // refills it after a restart is heard from the restart on.
    if (!timeline_->Started() || freshLine_)
        return refillHeard_;
    // When the room for a period appears, the rest of the buffer is still to be heard before it.
    const int64_t ahead = static_cast<int64_t>(device_.BufferFrames()) - device_.PeriodFrames();
    return timeline_->Current() + FramesToNanoseconds(ahead, device_.Rate());
}

bool DevicePacer::Sounding() const
{
    return steady_ || (timeline_ && timeline_->Observed() >= kSettledObservations);
}

}  // namespace pcm
