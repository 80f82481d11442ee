#pragma once

#include "vell_midi/ChannelMessage.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>

namespace vell_midi {

// The program, controllers and pitch bend of each MIDI channel: what a stream has
// sent, or what a song's file has in force at a tick.
class ChaseState {
public:
    struct Channel {
        std::optional<uint8_t> program;
        std::map<uint8_t, uint8_t> controllers;
        std::optional<uint16_t> bend; // 14 bits, 0x2000 in the middle
    };

    // Program change, control change and pitch bend change the state; other messages do not.
    void Apply(const ChannelMessage& message);
    const Channel& Get(uint8_t channel) const { return channels_[channel & 0x0F]; }

private:
    std::array<Channel, 16> channels_{};
};

} // namespace vell_midi
