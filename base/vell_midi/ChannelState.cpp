/*
 * Follows the bytes an output sends and answers which notes, channels and programs they leave
 * behind. Volume and pan are not taken from these bytes.
 */
#include "ChannelState.h"

namespace vell_midi {

void ChannelState::Sent(const uint8_t* bytes, std::size_t size)
{
    // Needs a channel status first; data bytes and system messages change nothing.
    if (size == 0 || bytes[0] < 0x80 || bytes[0] >= 0xF0)
        return;
    const uint8_t channel = bytes[0] & 0x0F;
    const uint8_t kind = bytes[0] & 0xF0;
    used_[channel] = true;
    // Note on with velocity 0 counts as note off: 93 3C 00 clears note 60 on channel 3. The mask
    // keeps the index below 128.
    if ((kind == 0x80 || kind == 0x90) && size == 3)
        sounding_[channel][bytes[1] & 0x7F] = kind == 0x90 && bytes[2] != 0;
    else if (kind == 0xC0 && size == 2)
        program_[channel] = bytes[1];
}

std::vector<std::pair<uint8_t, uint8_t>> ChannelState::SoundingNotes(std::optional<uint8_t> channel) const
{
    std::vector<std::pair<uint8_t, uint8_t>> notes;
    for (uint8_t c = 0; c < kChannels; ++c) {
        if (channel && *channel != c)
            continue;
        for (uint8_t note = 0; note < 128; ++note) {
            if (sounding_[c][note])
                notes.emplace_back(c, note);
        }
    }
    return notes;
}

std::vector<uint8_t> ChannelState::UsedChannels() const
{
    std::vector<uint8_t> channels;
    for (uint8_t c = 0; c < kChannels; ++c) {
        if (used_[c])
            channels.push_back(c);
    }
    return channels;
}

std::map<uint16_t, uint8_t> ChannelState::Programs() const
{
    std::map<uint16_t, uint8_t> programs;
    for (uint8_t c = 0; c < kChannels; ++c) {
        // Channels without a program change are left out, not given program 0.
        if (program_[c])
            programs.emplace(c, *program_[c]);
    }
    return programs;
}

}  // namespace vell_midi
