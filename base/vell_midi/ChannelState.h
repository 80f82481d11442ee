#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace vell_midi {

// What an output has sent on each MIDI channel: the notes still sounding, the
// channels used, the current programs, and the volume and pan set by the
// player, so that notes can be silenced and settings restored.
class ChannelState {
public:
    static constexpr uint8_t kChannels = 16;

    void Sent(const uint8_t* bytes, std::size_t size);

    // Sounding notes as (channel, note), by channel then note; only channel when given.
    std::vector<std::pair<uint8_t, uint8_t>> SoundingNotes(std::optional<uint8_t> channel = std::nullopt) const;
    std::vector<uint8_t> UsedChannels() const;
    bool IsUsed(uint8_t channel) const { return used_[channel]; }

    void RememberVolume(uint8_t channel, uint8_t value) { volume_[channel] = value; }
    void RememberPan(uint8_t channel, uint8_t value) { pan_[channel] = value; }
    std::optional<uint8_t> Volume(uint8_t channel) const { return volume_[channel]; }
    std::optional<uint8_t> Pan(uint8_t channel) const { return pan_[channel]; }
    std::optional<uint8_t> Program(uint8_t channel) const { return program_[channel]; }
    // Every channel's current program, by track id.
    std::map<uint16_t, uint8_t> Programs() const;

private:
    std::array<std::bitset<128>, kChannels> sounding_{};
    std::bitset<kChannels> used_;
    std::array<std::optional<uint8_t>, kChannels> volume_{};
    std::array<std::optional<uint8_t>, kChannels> pan_{};
    std::array<std::optional<uint8_t>, kChannels> program_{};
};

}  // namespace vell_midi
