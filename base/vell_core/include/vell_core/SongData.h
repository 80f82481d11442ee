#pragma once

#include "vell_core/Timeline.h"
#include "vell_core/VoiceTrack.h"
#include "kit/ptr_map.h"

#include <cstdint>
#include <string>

namespace vell_midi {

// One song of the show data: number, title, resolution, start tick, timeline and
// voice tracks by id.
class SongData {
public:
    using VoiceTracks = kit::ptr_map<uint16_t, VoiceTrack>;

    SongData(std::string songNumber, std::string title, uint16_t ticksPerQuarter, uint32_t startTick,
             TL::Timeline timeline, VoiceTracks voiceTracks);

    const std::string& GetSongNumber() const { return songNumber_; }
    const std::string& GetTitle() const { return title_; }
    // A multiple of 24, so that / 24 gives the ticks of one MIDI clock.
    uint16_t GetTicksPerQuarterNote() const { return ticksPerQuarter_; }
    uint32_t GetSongStartTickIndex() const { return startTick_; }
    // Its title is the song's title.
    const TL::Timeline& GetTimeline() const { return timeline_; }
    const VoiceTracks& GetVoiceData() const { return voiceTracks_; }

private:
    std::string songNumber_;
    std::string title_;
    uint16_t ticksPerQuarter_;
    uint32_t startTick_;
    TL::Timeline timeline_;
    VoiceTracks voiceTracks_;
};

} // namespace vell_midi
