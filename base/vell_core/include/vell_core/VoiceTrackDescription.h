#pragma once

#include "vell_core/ChannelEvent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vell_midi {

// A voice track as plain values, for writing a show (WriteShowData).
struct VoiceTrackDescription {
    uint16_t id = 0;
    std::string name;
    uint8_t defaultProgram = 0;
    bool vocal = false;
    // Ascending by tick.
    std::vector<ChannelEvent> events;
};

} // namespace vell_midi
