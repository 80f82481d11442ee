#pragma once

#include "vell_core/BarsBeats.h"
#include "vell_core/TimelineSequence.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vell_midi {
class MidiBuffer;
}

namespace vell {

// The metronome click of the loaded song: a stroke on every entry of its click-adjusted
// grid, the bell on the first beat of a bar and the click on the others. Like the song's
// MIDI stream it has a position: an enqueue puts the strokes from the position up to a
// tick into the buffer and leaves the position there, and a seek or jump moves it, so
// the click follows the flow exactly as the notes do. Its owner guards it.
class ClickTrack {
public:
    // General MIDI percussion keys, and the velocity of every stroke, under the level of
    // the click volume: at full volume the strokes peak near -12 dBFS on the built-in
    // synthesizer, clear of the music, whose loudest songs peak near -2.5 dBFS.
    static constexpr uint8_t kBarKey = 34;  // metronome bell
    static constexpr uint8_t kBeatKey = 33; // metronome click
    static constexpr uint8_t kVelocity = 64;

    // The grid's entries in ascending order of tick; the position stays.
    void Load(const TL::TimelineSequence<TL::BarsBeats>& grid);
    void Seek(uint32_t tick);
    // The strokes from the position up to tick, not including it. A tick before the
    // position puts none and moves there.
    void Enqueue(uint32_t tick, vell_midi::MidiBuffer& buffer);

private:
    struct Stroke {
        uint32_t tick;
        uint8_t key;
    };

    void MoveTo_(uint32_t tick);

    std::vector<Stroke> strokes_;
    uint32_t position_ = 0;
    std::size_t next_ = 0; // the first stroke at or after the position
};

} // namespace vell
