#pragma once

#include "vell_core/ChannelEvent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vell_core_detail {

// What a Standard MIDI File holds for us: its format, its division and the channel
// events of each track chunk ("MTrk", in file order), each in file order.
struct MidiFileContent {
    uint16_t format = 0;
    uint16_t division = 0;
    std::vector<std::vector<vell_midi::ChannelEvent>> tracks;
};

// Reads a format 0 or 1 file with ticks per quarter note, checking every length
// against what holds it. Meta and system exclusive events and unknown chunks are
// skipped. A problem throws std::runtime_error with a text that names no file.
MidiFileContent ReadStandardMidiFile(const std::string& bytes);

} // namespace vell_core_detail
