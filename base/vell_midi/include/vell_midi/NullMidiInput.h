#pragma once

#include "vell_midi/MidiInputBackend.h"

namespace vell_midi {

// A MIDI input with no sources, for a program that is to take no MIDI input.
class NullMidiInput : public MidiInputBackend {
public:
    std::vector<MidiEndPoint> ListSources() override { return {}; }
    // Always throws std::out_of_range.
    std::unique_ptr<MidiInputConnection> Open(uint8_t index, MessageCallback callback) override;
};

} // namespace vell_midi
