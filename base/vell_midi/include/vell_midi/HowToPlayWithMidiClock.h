#pragma once

#include "vell_midi/HowToPlay.h"

#include <cstdint>
#include <utility>

namespace vell_midi {

// The position model of a player that plays by MIDI clock: it also tells how the
// clock resumes after a caesura.
class HowToPlayWithMidiClock : public HowToPlay {
public:
    using HowToPlay::HowToPlay;

    // (seconds per MIDI clock, clocks per click) at tick, with the user controls as
    // they are now.
    std::pair<double, int> GetCaesuraResumeParams(uint32_t tick) const;
};

} // namespace vell_midi
