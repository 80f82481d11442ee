#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace vell_midi {

class MidiBuffer;

// Grants the MIDI clocks at which an output plays its buffers: by itself at a
// steady period (continuous mode) or following a conductor's beats. Clock time
// is seconds per MIDI clock.
class MidiClock {
public:
    // What the clock says about the buffer at the front of an output's queue.
    struct Decision {
        enum class Kind {
            Wait,  // no clock granted yet
            Hold,  // the buffer lies at or after a caesura: nothing until the clock resumes
            Due,   // its clock falls due at due
        };
        Kind kind = Kind::Wait;
        int64_t due = 0;
        bool firstPulse = false;  // Due: the first clock of the first conductor beat since arming
        bool newHold = false;     // Hold: reached just now, hit_caesura is to be notified
    };

    // Told whenever a decision may have changed; must only wake its thread.
    class Listener {
    public:
        virtual void ClockChanged() = 0;

    protected:
        ~Listener() = default;
    };

    // The output's handle on its clock; clock is null once the clock is gone.
    struct Link {
        std::mutex mutex;
        MidiClock* clock = nullptr;
    };

    MidiClock();
    MidiClock(const MidiClock&) = delete;
    MidiClock& operator=(const MidiClock&) = delete;
    virtual ~MidiClock();

    // The player's side.
    virtual void ArmPlayback(unsigned ticksPerClock, int clocksPerClick, double clockTime, unsigned tick,
                             int clockNumber) = 0;
    virtual void DisarmPlayback() = 0;
    virtual bool GetPlaybackIsArmed() = 0;
    virtual void ContinuousMode() = 0;
    virtual void SetClockTime(double clockTime, double offset) = 0;
    virtual void SetTicksPerClock(unsigned ticksPerClock) = 0;
    virtual void SetTickIndex(unsigned tick, int clockNumber, unsigned ticksPerClock, int clocksPerClick,
                              double clockTime, unsigned preJumpTick) = 0;
    virtual void SetCaesura(unsigned tick, double clockTime, int clocksPerClick) = 0;

    // The output's side, called through the link with its mutex held.
    virtual Decision Decide(const MidiBuffer& front) = 0;
    // The front buffer has taken the clock that Decide granted.
    virtual void TakeClock() = 0;
    // The clock last taken ends this many nanoseconds before its full length (the song
    // ends inside it): the next one falls due that much sooner. A conductor's beats keep
    // their own time.
    virtual void EndClockEarly(int64_t nanoseconds) = 0;
    virtual double GetClockTime() = 0;
    virtual unsigned GetTicksPerClock() = 0;
    // Nanoseconds from the clock last taken to the next one.
    virtual int64_t GetClockInterval() = 0;
    // Actual tempos (quarter notes per minute) for the output to report.
    virtual std::vector<double> TakeTempoReports() = 0;
    virtual void SetListener(Listener* listener) = 0;

    const std::shared_ptr<Link>& GetLink() const { return link_; }

protected:
    // The most derived destructor calls this first: afterwards no output calls
    // into the clock.
    void DetachOutputs_();

private:
    std::shared_ptr<Link> link_;
};

}  // namespace vell_midi
