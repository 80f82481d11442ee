#pragma once

#include "vell_core/VellEvent.h"

#include <cstdint>

namespace CL {

// A range in which the metronome clicks every int_value notated 32nd notes.
// Code 'L'.
class Click : public cmn::VellEvent {
public:
    static constexpr unsigned char kCode = 'L';

    Click() : cmn::VellEvent(kCode, 0, 0) {}
    Click(uint32_t start, uint32_t end, int thirtySecondsPerClick, std::string eventId = {});
    // A copy of an event of this kind held through the base; another code throws
    // std::invalid_argument.
    explicit Click(const cmn::VellEvent& event);

    // MIDI clocks per click for a meter with that many 32nd notes per quarter note
    // (24 clocks): value × 24 / thirtySecondsPerQuarter, 0 when the byte is 0.
    int ClocksPerClick(uint8_t thirtySecondsPerQuarter) const;
};

} // namespace CL
