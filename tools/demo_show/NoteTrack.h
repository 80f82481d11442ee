#pragma once

#include "vell_core/ChannelEvent.h"

#include <cstdint>
#include <vector>

namespace demo_show {

// Collects the notes of one MIDI channel and gives them as channel messages in
// time order.
class NoteTrack {
public:
    explicit NoteTrack(uint8_t channel) : channel_(channel) {}

    void Note(uint32_t tick, uint32_t length, int pitch, int velocity);
    // By tick; at one tick a note ends before the next one starts, so a repeated
    // pitch sounds again.
    std::vector<vell_midi::ChannelEvent> Events() const;

private:
    uint8_t channel_;
    std::vector<vell_midi::ChannelEvent> events_;
};

} // namespace demo_show
