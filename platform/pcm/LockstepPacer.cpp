#include "LockstepPacer.h"

#include "sys/SteadyTimeSource.h"
#include "sys/VirtualClock.h"

#include <algorithm>

namespace pcm {

LockstepPacer::LockstepPacer(std::shared_ptr<VirtualState> state)
    : state_(std::move(state)), parker_(sys::SteadyTimeSource::Instance().CreateParker())
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->lockstepWake = parker_.get();
}

LockstepPacer::~LockstepPacer()
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->lockstepWake = nullptr;
}

int64_t LockstepPacer::Now() const
{
    return state_->options.clock->Now();
}

std::optional<int64_t> LockstepPacer::AwaitPeriod(int64_t start, int64_t end)
{
    int64_t limit = end;
    int64_t reach = std::max(end, start + state_->options.lockstepStep);
    {
        std::unique_lock<std::mutex> lock(state_->mutex);
        if (state_->stopAt && start >= *state_->stopAt && !state_->finished) {
            state_->finished = true;
            state_->changed.notify_all();
        }
        if (state_->finished || !state_->released) {
            lock.unlock();
            parker_->Park();
            return std::nullopt;
        }
        if (state_->stopAt) {
            limit = std::min(end, *state_->stopAt);
            reach = std::min(reach, *state_->stopAt);
        }
    }
    // Within a step already taken the clock stays, but every participant still finishes
    // what it was woken for before the period is consumed.
    sys::VirtualClock& clock = *state_->options.clock;
    clock.AdvanceTo(clock.Now() >= limit ? clock.Now() : std::max(limit, reach));
    // A participant may have set the stop time while the clock moved.
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->stopAt ? std::max(start, std::min(limit, *state_->stopAt)) : limit;
}

void LockstepPacer::PeriodDone(int64_t until)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->stopAt && until >= *state_->stopAt && !state_->finished) {
        state_->finished = true;
        state_->changed.notify_all();
    }
}

}  // namespace pcm
