/*
 * Models a card's buffer by arithmetic: written_ counts the frames given since the card last
 * started, and Taken_ derives from the virtual clock how many it has used. WaitForRoom moves that
 * clock on until a period fits, and Write starts play once the buffer is full. Both check for an
 * underrun on the way.
 */
#include "VirtualCard.h"

#include "sys/SteadyTimeSource.h"
#include "sys/VirtualClock.h"

#include <algorithm>
#include <cmath>

namespace pcm {
namespace {

constexpr long double kNanosecondsPerSecond = 1e9L;

}  // namespace

VirtualCard::VirtualCard(const std::string& name, std::shared_ptr<VirtualState> state)
    : state_(state),
      recorder_(std::move(state)),
      underruns_("virtual:" + name),
      parker_(sys::SteadyTimeSource::Instance().CreateParker())
{
    // The parker is published and withdrawn under the state's mutex, so Release and StopAt cannot
    // unpark one that is already destroyed.
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->lockstepWake = parker_.get();
}

VirtualCard::~VirtualCard()
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->lockstepWake = nullptr;
}

Result VirtualCard::Configure(const Format& format)
{
    rate_ = format.rate;
    return recorder_.Configure(format);
}

int64_t VirtualCard::RenderLead() const
{
    // At 44100 the buffer is 4 * 441 = 1764 frames, which gives 40000000 ns. The cast comes first
    // because the product does not fit 32 bits.
    return static_cast<int64_t>(BufferFrames()) * 1000000000 / rate_;
}

int64_t VirtualCard::Now() const
{
    return state_->options.clock->Now();
}

Result VirtualCard::Start()
{
    written_ = 0;
    playing_ = false;
    return 0;
}

uint64_t VirtualCard::Taken_(int64_t t) const
{
    if (!playing_ || t <= startedAt_)
        return 0;
    const long double frames = static_cast<long double>(t - startedAt_) * rate_ * state_->options.clockRate /
                               kNanosecondsPerSecond;
    return static_cast<uint64_t>(std::floor(frames));
}

int64_t VirtualCard::TimeTaken_(uint64_t frames) const
{
    const long double nanoseconds =
        static_cast<long double>(frames) * kNanosecondsPerSecond / (rate_ * state_->options.clockRate);
    // Rounded up to match the floor in Taken_: one frame at 44100 takes 22675.7 ns, so it counts
    // as taken from 22676 on.
    return startedAt_ + static_cast<int64_t>(std::ceil(nanoseconds));
}

void VirtualCard::CheckUnderrun_(int64_t now)
{
    const uint64_t taken = Taken_(now);
    // Using exactly what was written is no underrun. With 1764 written and 1800 taken, 36 frames
    // of silence are recorded, and play waits for a full buffer again.
    if (taken <= written_)
        return;
    underruns_.Record(now, taken - written_);
    written_ = 0;
    playing_ = false;
    restarted_ = true;
}

bool VirtualCard::Finish_(int64_t until)
{
    int64_t stopAt = 0;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (!state_->stopAt || until < *state_->stopAt)
            return false;
        stopAt = *state_->stopAt;
    }
    // The clock reaches the stop time before finished is set, so WaitStopped does not return
    // early. The mutex is free while the clock moves.
    if (Now() < stopAt)
        state_->options.clock->AdvanceTo(stopAt);
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!state_->finished) {
        state_->finished = true;
        state_->changed.notify_all();
    }
    return true;
}

PacedDevice::Room VirtualCard::WaitForRoom()
{
    Room room;
    bool held = false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        held = state_->finished || !state_->released;
    }
    if (held || Finish_(Now())) {
        parker_->Park();
        room.kind = Room::Kind::Woken;
        return room;
    }
    // With 1764 frames written and a period of 441, 2205 would be queued, so the card must first
    // take 441: due is 10 ms after its start at a clock rate of 1.
    const uint64_t queued = written_ + PeriodFrames();
    const int64_t due = playing_ && queued > BufferFrames() ? TimeTaken_(queued - BufferFrames()) : Now();
    // Checked before the clock moves, so that it does not pass the stop time. The next call finds
    // finished set and parks.
    if (Finish_(due)) {
        room.kind = Room::Kind::Woken;
        return room;
    }
    room.waited = due > Now();
    if (room.waited)
        state_->options.clock->AdvanceTo(due);
    room.time = Now();
    CheckUnderrun_(room.time);
    room.frames = BufferFrames() - static_cast<uint32_t>(written_ - std::min(written_, Taken_(room.time)));
    room.restarted = restarted_;
    restarted_ = false;
    return room;
}

Result VirtualCard::Write(const int16_t* frames, uint32_t count)
{
    const int64_t now = Now();
    CheckUnderrun_(now);
    written_ += count;
    if (!playing_ && written_ >= BufferFrames()) {
        playing_ = true;
        startedAt_ = now;
    }
    return recorder_.Write(frames, count);
}

}  // namespace pcm
