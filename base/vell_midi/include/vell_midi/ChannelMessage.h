#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vell_midi {

// One complete MIDI channel message (note off 0x8n to pitch bend 0xEn). Program
// change and channel pressure carry one data byte; data2 is then 0.
struct ChannelMessage {
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;

    uint8_t StatusNibble() const { return status & 0xF0; }
    uint8_t Channel() const { return status & 0x0F; }

    friend bool operator==(const ChannelMessage& a, const ChannelMessage& b)
    {
        return a.status == b.status && a.data1 == b.data1 && a.data2 == b.data2;
    }
};

// The complete channel messages in bytes that came from outside, in order. Bytes
// arrive in any shape, so everything else is dropped: a message cut short, data bytes
// without a status of their own (no running status across messages is assumed),
// system exclusive with its contents, system common messages and real-time bytes.
std::vector<ChannelMessage> ParseChannelMessages(const uint8_t* bytes, size_t size);

} // namespace vell_midi
