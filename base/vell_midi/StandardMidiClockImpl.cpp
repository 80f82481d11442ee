/*
 * Decides when each MIDI clock is due, in one of two modes. After ArmPlayback, status pulses drive
 * it: OnPulse_ grants the clocks up to the next click and spaces them by the last interval between
 * pulses. After ContinuousMode, clocks run at a set period from an anchor time. Decide answers for
 * the front buffer, and TakeClock must follow once for each clock used, as it moves the counters
 * that Decide reads. A caesura makes Decide hold from its tick on. The public methods and OnPulse_
 * lock mutex_; the helpers below OnPulse_ expect it to be held.
 */
#include "vell_midi/StandardMidiClockImpl.h"

#include "vell_midi/MidiBuffer.h"
#include "vell_midi/TimeSource.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/NotifyNames.h"

#include <algorithm>
#include <cmath>

namespace vell_midi {
namespace {

constexpr double kNanosecondsPerSecond = 1e9;

// Due times are multiples of the period, so NaN, infinity, zero and negative values are refused
// and the callers keep the period they had.
bool IsUsableClockTime(double clockTime)
{
    return std::isfinite(clockTime) && clockTime > 0.0;
}

}  // namespace

StandardMidiClockImpl::StandardMidiClockImpl() : time_(GetTimeSource())
{
    notify::callbackDispatcher.AddCallback(this, notify::names::statusPulse, [this](void*) { OnPulse_(); });
}

StandardMidiClockImpl::~StandardMidiClockImpl()
{
    // Comes first because the callback captures this: no pulse should reach a clock that is being
    // torn down.
    notify::callbackDispatcher.RemoveCallbacksForTarget(this);
    DetachOutputs_();
}

void StandardMidiClockImpl::ArmPlayback(unsigned ticksPerClock, int clocksPerClick, double clockTime, unsigned,
                                        int clockNumber)
{
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = true;
    continuous_ = false;
    if (ticksPerClock > 0)
        ticksPerClock_ = ticksPerClock;
    clocksPerClick_ = clocksPerClick;
    if (IsUsableClockTime(clockTime))
        clockTime_ = clockTime;
    nextClockNumber_ = clockNumber;
    pulses_ = 0;
    // With no grants left, nothing is due until the first pulse arrives or ContinuousMode is
    // called.
    ClearGrants_();
    Resume_();
    Changed_();
}

void StandardMidiClockImpl::DisarmPlayback()
{
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = false;
    continuous_ = false;
    ClearGrants_();
    holding_ = false;
    Changed_();
}

bool StandardMidiClockImpl::GetPlaybackIsArmed()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return armed_;
}

void StandardMidiClockImpl::ContinuousMode()
{
    std::lock_guard<std::mutex> lock(mutex_);
    Resume_();
    continuous_ = true;
    anchor_ = time_.Now();
    // With nothing taken, the first clock is due at the anchor, which is now.
    taken_ = 0;
    // A quarter note has 24 clocks: a period of 0.025 s gives 60 / 0.6 = 100 quarter notes per
    // minute.
    ReportTempo_(60.0 / (24.0 * clockTime_));
    Changed_();
}

void StandardMidiClockImpl::SetClockTime(double clockTime, double)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!IsUsableClockTime(clockTime) || clockTime == clockTime_)
        return;
    SetPeriod_(clockTime);
    if (continuous_)
        ReportTempo_(60.0 / (24.0 * clockTime_));
    Changed_();
}

void StandardMidiClockImpl::SetTicksPerClock(unsigned ticksPerClock)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (ticksPerClock > 0)
        ticksPerClock_ = ticksPerClock;
}

// The buffers carry their own ticks and clock numbers; a jump changes only the
// grid and the period from the next clock on.
void StandardMidiClockImpl::SetTickIndex(unsigned, int, unsigned ticksPerClock, int clocksPerClick,
                                         double clockTime, unsigned)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (ticksPerClock > 0)
        ticksPerClock_ = ticksPerClock;
    clocksPerClick_ = clocksPerClick;
    if (IsUsableClockTime(clockTime) && clockTime != clockTime_) {
        SetPeriod_(clockTime);
        if (continuous_)
            ReportTempo_(60.0 / (24.0 * clockTime_));
    }
    Changed_();
}

void StandardMidiClockImpl::SetCaesura(unsigned tick, double clockTime, int clocksPerClick)
{
    std::lock_guard<std::mutex> lock(mutex_);
    caesura_ = Caesura{tick, clockTime, clocksPerClick};
    hitNotified_ = false;
    Changed_();
}

MidiClock::Decision StandardMidiClockImpl::Decide(const MidiBuffer& front)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Decision decision;
    if (!armed_)
        return decision;
    // A buffer without data carries no position.
    if (front.GetHasData() && caesura_ && front.GetStartTickIndex() >= caesura_->tick) {
        holding_ = true;
        decision.kind = Decision::Kind::Hold;
        // True for the first hold after SetCaesura only, so that the caller can announce it once.
        decision.newHold = !hitNotified_;
        hitNotified_ = true;
        return decision;
    }
    if (holding_) {
        // The hold ended without a resume (the output sought elsewhere): time
        // spent waiting is not made up for with a burst of clocks.
        holding_ = false;
        anchor_ = time_.Now();
        taken_ = 0;
    }
    // The buffer's own number corrects the count after a jump; OnPulse_ needs it to find the click
    // boundary.
    if (front.GetHasData())
        nextClockNumber_ = front.GetClockNumber();
    if (continuous_) {
        decision.kind = Decision::Kind::Due;
        // Multiplied from the anchor instead of added up clock by clock, so that rounding errors
        // do not accumulate.
        decision.due = anchor_ + std::llround(static_cast<double>(taken_) * (clockTime_ * kNanosecondsPerSecond));
    } else if (immediate_ > 0) {
        // Clocks left over from earlier pulses are due at the last pulse, a time already reached,
        // so they go out ahead of the new grant.
        decision.kind = Decision::Kind::Due;
        decision.due = lastPulse_;
    } else if (grantTaken_ < granted_) {
        decision.kind = Decision::Kind::Due;
        // The first granted clock falls on the pulse itself, the next one spacing later.
        decision.due = lastPulse_ + std::llround(grantTaken_ * spacing_);
    }
    decision.firstPulse = decision.kind == Decision::Kind::Due && firstPulsePending_;
    return decision;
}

// The branches keep the order of those in Decide, so that the counter behind the due time it gave
// is the one that moves.
void StandardMidiClockImpl::TakeClock()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (continuous_)
        ++taken_;
    else if (immediate_ > 0)
        --immediate_;
    else
        ++grantTaken_;
    firstPulsePending_ = false;
    ++nextClockNumber_;
}

// The anchor moves back by the part of the clock left out, so that every later clock,
// and a period change re-anchored at the next one taken, counts from the short clock's end.
void StandardMidiClockImpl::EndClockEarly(int64_t nanoseconds)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Before the first clock is taken there is none to cut short.
    if (continuous_ && taken_ > 0 && nanoseconds > 0)
        anchor_ -= nanoseconds;
}

double StandardMidiClockImpl::GetClockTime()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return clockTime_;
}

unsigned StandardMidiClockImpl::GetTicksPerClock()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return ticksPerClock_;
}

int64_t StandardMidiClockImpl::GetClockInterval()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (continuous_)
        return PeriodNanoseconds_();
    return immediate_ > 0 ? 0 : std::llround(spacing_);
}

std::vector<double> StandardMidiClockImpl::TakeTempoReports()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<double> reports;
    reports.swap(tempoReports_);
    return reports;
}

void StandardMidiClockImpl::SetListener(Listener* listener)
{
    std::lock_guard<std::mutex> lock(mutex_);
    listener_ = listener;
    if (listener_ == nullptr)
        tempoReports_.clear();
}

void StandardMidiClockImpl::OnPulse_()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!armed_ || continuous_)
        return;
    const int64_t now = time_.Now();
    bool resumed = false;
    // Both are tested: a caesura that lies ahead and has not been reached must survive this pulse.
    if (holding_ && caesura_) {
        // The beat interrupted by the caesura is over: this one starts afresh.
        Resume_();
        immediate_ = 0;
        granted_ = 0;
        grantTaken_ = 0;
        resumed = true;
    }
    // Guards the division and the remainders below against zero.
    const int clocksPerClick = std::max(1, clocksPerClick_);
    const int64_t interval = now - lastPulse_;
    // An interval needs an earlier pulse, and one that spans a caesura would measure the wait.
    // Otherwise 0.6 s with 24 clocks per click gives a spacing of 25 ms and a tempo of 100.
    if (pulses_ > 0 && !resumed && interval > 0) {
        spacing_ = static_cast<double>(interval) / clocksPerClick;
        ReportTempo_(60.0 * clocksPerClick * kNanosecondsPerSecond / (24.0 * static_cast<double>(interval)));
    } else {
        spacing_ = clockTime_ * kNanosecondsPerSecond;
    }
    if (pulses_ == 0)
        firstPulsePending_ = true;
    ++pulses_;
    // Clocks granted by the last pulse but not yet taken are kept, so that an early pulse loses
    // none.
    immediate_ += granted_ - grantTaken_;
    const int base = nextClockNumber_ + immediate_;
    // Grants up to the next multiple of clocksPerClick, after the leftovers. With 24 per click,
    // base 26 leaves remainder 2 and grants 22; base 24 grants all 24. The second remainder serves
    // negative numbers: base -2 becomes 22 and grants 2.
    granted_ = clocksPerClick - ((base % clocksPerClick) + clocksPerClick) % clocksPerClick;
    grantTaken_ = 0;
    lastPulse_ = now;
    Changed_();
}

void StandardMidiClockImpl::Changed_()
{
    // Called with mutex_ held, so ClockChanged must not call back into this clock on the same
    // thread: it would deadlock.
    if (listener_ != nullptr)
        listener_->ClockChanged();
}

void StandardMidiClockImpl::SetPeriod_(double clockTime)
{
    // Moves the anchor to the last clock taken, so that the new period counts from there. With 5
    // clocks taken at 20 ms the anchor moves 80 ms; at 25 ms the next clock is due 105 ms after
    // the old anchor, not 125.
    if (continuous_ && taken_ > 0) {
        anchor_ += std::llround(static_cast<double>(taken_ - 1) * (clockTime_ * kNanosecondsPerSecond));
        taken_ = 1;
    }
    clockTime_ = clockTime;
}

void StandardMidiClockImpl::Resume_()
{
    if (!caesura_)
        return;
    // The period and click size stored with the caesura apply from its end on.
    if (IsUsableClockTime(caesura_->clockTime))
        clockTime_ = caesura_->clockTime;
    clocksPerClick_ = caesura_->clocksPerClick;
    caesura_.reset();
    holding_ = false;
}

void StandardMidiClockImpl::ClearGrants_()
{
    immediate_ = 0;
    granted_ = 0;
    grantTaken_ = 0;
    firstPulsePending_ = false;
}

void StandardMidiClockImpl::ReportTempo_(double quarterNotesPerMinute)
{
    if (listener_ != nullptr)
        tempoReports_.push_back(quarterNotesPerMinute);
}

int64_t StandardMidiClockImpl::PeriodNanoseconds_() const
{
    const double period = clockTime_ * kNanosecondsPerSecond;
    // The difference of two rounded due times, so that it matches the steps Decide makes even when
    // the period is no whole number of nanoseconds.
    return std::llround(static_cast<double>(taken_) * period) - std::llround(static_cast<double>(taken_ - 1) * period);
}

}  // namespace vell_midi
