#pragma once

#include "vell_core/ChannelEvent.h"
#include "vell_core/Timeline.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vell_midi {

// A show as plain values, for writing it (WriteShowData).
struct VoiceTrackDescription {
    uint16_t id = 0;
    std::string name;
    uint8_t defaultProgram = 0;
    bool vocal = false;
    // Ascending by tick.
    std::vector<ChannelEvent> events;
};

struct SongDescription {
    std::string number;
    std::string title;
    uint16_t ticksPerQuarter = 960;
    uint32_t startTick = 0;
    // Relative to the show data's folder, for example "data/1.mid".
    std::string midiFile;
    // Its title is not written (title is). Empty bars and beats are left out of the
    // file, and the reader makes them from the meters.
    TL::Timeline timeline;
    std::vector<VoiceTrackDescription> voiceTracks;
};

struct ShowDescription {
    std::string showName;
    std::vector<SongDescription> songs;
};

} // namespace vell_midi
