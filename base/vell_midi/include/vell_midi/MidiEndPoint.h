#pragma once

#include <cstdint>
#include <string>

namespace vell_midi {

// A MIDI source or destination as the program lists it; index is its position
// in the list it came from.
struct MidiEndPoint {
    uint8_t index = 0;
    std::string name;
    std::string id;

    const std::string& GetSourceName() const { return name; }
};

}  // namespace vell_midi
