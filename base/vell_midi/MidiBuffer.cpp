/*
 * Collects what one stretch of playback has to send: MIDI events, clicks and changes of pace, each
 * with its tick. Bytes are checked on entry, so a stored event has a known size and seven-bit
 * data. AddPace keeps the paces in rising order, which GetOffsetInClock relies on to turn a tick
 * into a time within the clock.
 */
#include "vell_midi/MidiBuffer.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace vell_midi {
namespace {

// Bytes in a message with this status; 0 for bytes that start none we send.
uint8_t MessageSize(uint8_t status)
{
    if (status < 0x80)
        return 0;
    // Program change and channel pressure carry one data byte, the other channel messages two.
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
    // Data bytes the message doesn't use are not checked but stored as 0.
    events_.push_back(Event{tick, size, {status, size > 1 ? data1 : uint8_t{0}, size > 2 ? data2 : uint8_t{0}}});
}

void MidiBuffer::EnqueueClick(uint32_t tick, uint8_t key, uint8_t velocity)
{
    // A note-on with velocity 0 would be a note-off, hence no click at all.
    if (key > 0x7F || velocity > 0x7F || velocity == 0)
        throw std::invalid_argument("MidiBuffer: a click needs a key up to 127 and a velocity from 1 to 127");
    clicks_.push_back(Click{tick, key, velocity});
}

void MidiBuffer::AddPace(uint32_t tick, double clockTime)
{
    if (!paces_.empty() && tick <= paces_.back().tick)
        throw std::invalid_argument("MidiBuffer: a pace at tick " + std::to_string(tick) + " after one at " +
                                    std::to_string(paces_.back().tick));
    // Written as a negation so that NaN is refused too.
    if (!(clockTime > 0.0))
        throw std::invalid_argument("MidiBuffer: a pace needs a clock time above 0");
    paces_.push_back(Pace{tick, clockTime});
}

int64_t MidiBuffer::GetOffsetInClock(uint32_t tick, unsigned ticksPerClock, int64_t interval) const
{
    // Taken as doubles so that a tick before the start gives a negative offset instead of
    // wrapping.
    const double ticks = static_cast<double>(tick) - static_cast<double>(startTickIndex_);
    if (paces_.empty() || !(clockTime_ > 0.0))
        return std::llround(ticks * static_cast<double>(interval) / ticksPerClock);
    // Ticks times seconds per clock, from the start: before the first pace, the clock's own.
    double elapsed = 0.0;
    uint32_t from = startTickIndex_;
    double pace = clockTime_;
    for (const Pace& next : paces_) {
        if (next.tick >= tick)
            break;
        // A pace at or before the start adds no time and only replaces the clock's own pace.
        if (next.tick > from) {
            elapsed += static_cast<double>(next.tick - from) * pace;
            from = next.tick;
        }
        pace = next.clockTime;
    }
    if (tick > from)
        elapsed += static_cast<double>(tick - from) * pace;
    // Scaled by the clock's nominal length. With 20 ticks at 0.02 and a pace of 0.04 from tick 10,
    // tick 15 has 10 * 0.02 + 5 * 0.04 = 0.4, the whole of 20 * 0.02, and so lands one full
    // interval after the start.
    return std::llround(elapsed / (ticksPerClock * clockTime_) * static_cast<double>(interval));
}

void MidiBuffer::Clear()
{
    std::vector<Event> events = std::move(events_);  // keeps its capacity
    std::vector<Click> clicks = std::move(clicks_);
    std::vector<Pace> paces = std::move(paces_);
    events.clear();
    clicks.clear();
    paces.clear();
    *this = MidiBuffer();
    events_ = std::move(events);
    clicks_ = std::move(clicks);
    paces_ = std::move(paces);
}

}  // namespace vell_midi
