#pragma once

#include "vell_core/Timeline.h"
#include "vell_core/VoiceTrackDescription.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vell_midi {

// A song as plain values, for writing a show (WriteShowData).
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

} // namespace vell_midi
