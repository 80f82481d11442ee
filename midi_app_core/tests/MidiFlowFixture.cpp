/*
 * Lets a test drive the flow control by hand, one buffer request at a time, then read the messages
 * as text and take the caesuras the clock was given meanwhile.
 */
#include "MidiFlowFixture.h"

#include <cstdio>

void RecordingClock::SetCaesura(unsigned tick, double clockTime, int clocksPerClick)
{
    {
        // Held for the record alone: the block ends before the base class call.
        std::lock_guard<std::mutex> lock(mutex_);
        caesuras_.push_back({tick, clockTime, clocksPerClick});
    }
    StandardMidiClockImpl::SetCaesura(tick, clockTime, clocksPerClick);
}

std::vector<RecordingClock::Caesura> RecordingClock::TakeCaesuras()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Caesura> taken;
    // The swap empties the record, so each call returns just the caesuras since the previous one.
    taken.swap(caesuras_);
    return taken;
}

std::vector<std::string> Read(const vell_midi::MidiBuffer& buffer)
{
    std::vector<std::string> messages;
    for (const vell_midi::MidiBuffer::Event& event : buffer.GetEvents()) {
        std::string text = std::to_string(event.tick) + ":";
        for (uint8_t i = 0; i < event.size; ++i) {
            // Two digits and the terminating null: bytes 90 3C at tick 40 read "40:903C".
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", event.bytes[i]);
            text += hex;
        }
        messages.push_back(text);
    }
    return messages;
}

MidiFlow::MidiFlow()
{
    auto clock = std::make_unique<RecordingClock>();
    // Taken before the move gives the clock away.
    clock_ = clock.get();
    show_ = std::make_unique<MidiHeadlessShow>(kShowData, kLogData, std::move(clock));
}

vell_midi::MidiBuffer MidiFlow::Fill(bool first)
{
    vell_midi::MidiBuffer buffer;
    buffer.SetIsFirstBuffer(first);
    Control().FillMidiBuffer(buffer);
    return buffer;
}
