#pragma once

#include "vell_midi/MidiBuffer.h"

#include <cstdint>
#include <deque>
#include <functional>

class MidiShowControl;

// Takes a MIDI flow control's buffers in the order the MIDI output does, without time:
// a queue of two buffers, primed with the first one flagged first; playing the front
// buffer makes room for the next fill; a played buffer with data is checked for the
// caesura stop, upon which, as the player's stopped callback does, the caesura is posted
// and the queue primed again.
class HeadlessMidiOutput {
public:
    enum class Played { Buffer, CaesuraStop, LastBuffer };
    using Listener = std::function<void(const vell_midi::MidiBuffer&)>;

    // filled: every buffer as it is filled; played: every buffer with data as it plays.
    HeadlessMidiOutput(MidiShowControl& showControl, Listener filled, Listener played = {});

    void Prime();
    // Plays the front buffer, priming first when the queue is empty.
    Played PlayNext();
    uint64_t GetFillCount() const { return fills_; }

private:
    void Fill_(bool first);

    MidiShowControl& showControl_;
    Listener filled_;
    Listener played_;
    std::deque<vell_midi::MidiBuffer> queue_;
    uint64_t fills_ = 0;
};
