#include "vell_midi/MidiBuffer.h"

#include <stdexcept>
#include <string>

namespace vell_midi {
namespace {

// Bytes in a message with this status; 0 for bytes that start none we send.
uint8_t MessageSize(uint8_t status)
{
    if (status < 0x80)
        return 0;
    if (status < 0xF0)
        return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 2 : 3;
    switch (status) {
    case 0xF1:
    case 0xF3:
        return 2;
    case 0xF2:
        return 3;
    case 0xF6:
    case 0xF8:
    case 0xFA:
    case 0xFB:
    case 0xFC:
    case 0xFE:
    case 0xFF:
        return 1;
    default:
        return 0;
    }
}

}  // namespace

void MidiBuffer::Enqueue(uint32_t tick, uint8_t status, uint8_t data1, uint8_t data2)
{
    const uint8_t size = MessageSize(status);
    if (size == 0)
        throw std::invalid_argument("MidiBuffer: " + std::to_string(status) + " is not a status byte that can be sent");
    if ((size > 1 && data1 > 0x7F) || (size > 2 && data2 > 0x7F))
        throw std::invalid_argument("MidiBuffer: data byte above 127 after status " + std::to_string(status));
    events_.push_back(Event{tick, size, {status, size > 1 ? data1 : uint8_t{0}, size > 2 ? data2 : uint8_t{0}}});
}

void MidiBuffer::EnqueueClick(uint32_t tick, uint8_t key, uint8_t velocity)
{
    if (key > 0x7F || velocity > 0x7F || velocity == 0)
        throw std::invalid_argument("MidiBuffer: a click needs a key up to 127 and a velocity from 1 to 127");
    clicks_.push_back(Click{tick, key, velocity});
}

void MidiBuffer::Clear()
{
    std::vector<Event> events = std::move(events_);  // keeps its capacity
    std::vector<Click> clicks = std::move(clicks_);
    events.clear();
    clicks.clear();
    *this = MidiBuffer();
    events_ = std::move(events);
    clicks_ = std::move(clicks);
}

}  // namespace vell_midi
