#pragma once

#include "vell_midi/MidiClock.h"

#include "sys/TimeSource.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace vell_midi {

// The MIDI clock without a thread of its own: it computes due times on the
// process time source, so the output's timing thread does all waiting.
//
// Continuous mode: clock n after the last anchor falls due at anchor +
// round(n x clock time); every period change re-anchors at the clock last
// taken, so there is no drift. Conductor mode: each statusPulse grants the
// clocks up to the next click, the first at the pulse, spaced by the time
// between the last two pulses divided by the clocks per click.
//
// A test may derive a recording clock from it; outputs are detached only when
// this destructor runs, so such a clock must not be in use by an output.
class StandardMidiClockImpl : public MidiClock {
public:
    StandardMidiClockImpl();
    ~StandardMidiClockImpl() override;

    void ArmPlayback(unsigned ticksPerClock, int clocksPerClick, double clockTime, unsigned tick,
                     int clockNumber) override;
    void DisarmPlayback() override;
    bool GetPlaybackIsArmed() override;
    void ContinuousMode() override;
    // offset is not used.
    void SetClockTime(double clockTime, double offset) override;
    void SetTicksPerClock(unsigned ticksPerClock) override;
    void SetTickIndex(unsigned tick, int clockNumber, unsigned ticksPerClock, int clocksPerClick, double clockTime,
                      unsigned preJumpTick) override;
    void SetCaesura(unsigned tick, double clockTime, int clocksPerClick) override;

    Decision Decide(const MidiBuffer& front) override;
    void TakeClock() override;
    void EndClockEarly(int64_t nanoseconds) override;
    double GetClockTime() override;
    unsigned GetTicksPerClock() override;
    int64_t GetClockInterval() override;
    std::vector<double> TakeTempoReports() override;
    void SetListener(Listener* listener) override;

private:
    struct Caesura {
        unsigned tick;
        double clockTime;
        int clocksPerClick;
    };

    void OnPulse_();
    void Changed_();
    void SetPeriod_(double clockTime);
    void Resume_();
    void ClearGrants_();
    void ReportTempo_(double quarterNotesPerMinute);
    int64_t PeriodNanoseconds_() const;

    sys::TimeSource& time_;
    std::mutex mutex_;
    Listener* listener_ = nullptr;

    bool armed_ = false;
    bool continuous_ = false;
    unsigned ticksPerClock_ = 40;
    int clocksPerClick_ = 24;
    double clockTime_ = 60.0 / (24 * 120.0);
    int nextClockNumber_ = 0;

    // Continuous mode: the next clock falls due at anchor_ + round(taken_ x period).
    int64_t anchor_ = 0;
    int64_t taken_ = 0;

    // Conductor mode.
    int pulses_ = 0;
    int64_t lastPulse_ = 0;
    int immediate_ = 0;      // clocks left over from the last beat: due at once
    int granted_ = 0;        // clocks of this beat
    int grantTaken_ = 0;
    double spacing_ = 0.0;   // nanoseconds between the clocks of this beat
    bool firstPulsePending_ = false;

    std::optional<Caesura> caesura_;
    bool holding_ = false;
    bool hitNotified_ = false;

    std::vector<double> tempoReports_;
};

}  // namespace vell_midi
