#pragma once

#include "vell_core/ChannelEvent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vell_midi {

// One voice of a song: its id (which is its MIDI channel, 0 to 15), name, default
// program, whether it is a vocal line, and its channel events in file order.
class VoiceTrack {
public:
    VoiceTrack(uint16_t id, std::string name, uint8_t defaultProgram, bool vocal, std::vector<ChannelEvent> events);

    uint16_t GetTrackId() const { return id_; }
    const std::string& GetTrackName() const { return name_; }
    uint8_t GetDefaultProgramChange() const { return defaultProgram_; }
    bool GetIsVocalTrack() const { return vocal_; }
    const std::vector<ChannelEvent>& GetEvents() const { return events_; }

private:
    uint16_t id_;
    std::string name_;
    uint8_t defaultProgram_;
    bool vocal_;
    std::vector<ChannelEvent> events_;
};

} // namespace vell_midi
