#include "vell_midi/ChannelMessage.h"

namespace vell_midi {
namespace {

bool IsStatus(uint8_t byte)
{
    return (byte & 0x80) != 0;
}

bool IsRealTime(uint8_t byte)
{
    return byte >= 0xF8;
}

size_t DataBytesOf(uint8_t status)
{
    const uint8_t nibble = status & 0xF0;
    return nibble == 0xC0 || nibble == 0xD0 ? 1 : 2;
}

} // namespace

std::vector<ChannelMessage> ParseChannelMessages(const uint8_t* bytes, size_t size)
{
    std::vector<ChannelMessage> messages;
    bool inMessage = false; // a channel status was seen and its data bytes are being collected
    ChannelMessage message;
    size_t needed = 0;
    size_t have = 0;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t byte = bytes[i];
        if (IsRealTime(byte))
            continue; // may fall between any two bytes, even inside a message
        if (IsStatus(byte)) {
            // A new status ends whatever came before; an unfinished message is lost.
            inMessage = byte < 0xF0;
            message = ChannelMessage{byte, 0, 0};
            needed = DataBytesOf(byte);
            have = 0;
            continue;
        }
        if (!inMessage)
            continue; // data of system exclusive or common, or without a status
        (have == 0 ? message.data1 : message.data2) = byte;
        if (++have == needed) {
            messages.push_back(message);
            inMessage = false;
        }
    }
    return messages;
}

} // namespace vell_midi
