#pragma once

#include <cstddef>
#include <cstdint>

namespace vell_midi {

// A MIDI channel message of a voice track at its tick: status 0x80 to 0xEF (the
// channel as the file had it) and its data bytes.
struct ChannelEvent {
    uint32_t tick = 0;
    uint8_t status = 0;
    uint8_t data1 = 0;
    // 0 for program change and channel pressure, which carry one data byte.
    uint8_t data2 = 0;

    // 1 or 2.
    size_t DataSize() const { return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2; }

    friend bool operator==(const ChannelEvent& a, const ChannelEvent& b)
    {
        return a.tick == b.tick && a.status == b.status && a.data1 == b.data1 && a.data2 == b.data2;
    }
    friend bool operator!=(const ChannelEvent& a, const ChannelEvent& b) { return !(a == b); }
};

} // namespace vell_midi
