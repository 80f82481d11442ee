#pragma once

#include "pcm/Result.h"

#include <string>
#include <vector>

namespace sys {
class VirtualClock;
}

namespace pcm {

// What a virtual device does, set per name before it is opened.
struct VirtualOptions {
    enum class ClockMode {
        Real,      // consumes on the steady clock
        Manual,    // the consumer is a participant of clock: tests move time by hand
        Lockstep,  // the consumer moves clock itself, period by period, as fast as it can
        Card,      // like Lockstep, but the device plays like a sound card: from a buffer of its own, on a
                   // clock of its own that runs clockRate times as fast as clock; the consumer moves clock
                   // on until the card has room for the next period
    };

    enum class Operation { Open, Play, Stop, SetPosition, Lock, Unlock, GetPlayCursor, SetNotifications };

    // The nth call (from 1) of operation fails with code and does nothing else.
    struct Fault {
        Operation operation = Operation::Open;
        int nth = 1;
        Result code = 0;
    };

    static VirtualOptions Real();
    static VirtualOptions Manual(sys::VirtualClock& clock);
    static VirtualOptions Lockstep(sys::VirtualClock& clock);
    static VirtualOptions Card(sys::VirtualClock& clock, double clockRate);

    ClockMode mode = ClockMode::Real;
    sys::VirtualClock* clock = nullptr;
    double clockRate = 1.0;  // Card only: 1.001 is a card whose clock runs 0.1% fast
    // Lockstep only: how far the consumer moves clock at a time, 0 for one period. A render
    // that pulls from a synthesizer moves it 100 ms: its threads hand over ten times less
    // often, and every message still takes effect at its own frame. A ring's producer,
    // woken as the periods play, needs the clock moved period by period.
    int64_t lockstepStep = 0;
    std::string capturePath;  // empty: nothing is recorded
    std::vector<Fault> faults;
};

}  // namespace pcm
