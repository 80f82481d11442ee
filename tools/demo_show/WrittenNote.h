#pragma once

#include <cstdint>

namespace demo_show {

// A note or rest of a tune, as written and as placed in time.
struct WrittenNote {
    uint32_t tick = 0;
    uint32_t ticks = 0;
    int bar = 1;
    bool rest = false;
    // Diatonic step: octave * 7 + letter (C 0, D 1 ... B 6); middle C (C4) is 28.
    int step = 0;
    // +1 for a sharp.
    int alter = 0;
    // 1 whole, 2 half, 4 quarter, 8 eighth.
    int value = 4;
    bool dotted = false;

    // Middle C is 60.
    int MidiPitch() const
    {
        static constexpr int kSemitones[7] = {0, 2, 4, 5, 7, 9, 11};
        return (step / 7 + 1) * 12 + kSemitones[step % 7] + alter;
    }
};

} // namespace demo_show
