#include "midi_app_core/BufferSpans.h"

#include "vell_midi/MidiBuffer.h"

BufferSpans::BufferSpans(uint32_t start) : start_(start), spanStart_(start) {}

void BufferSpans::Jump(uint32_t tick, uint32_t target, double clockTime)
{
    const uint32_t length = LengthUpTo_(tick);
    if (length > 0) {
        ended_.emplace_back(spanStart_, tick);
        played_ += length;
        playedSeconds_ += length * clockTime;
    }
    if (played_ == 0)
        start_ = target; // nothing played yet: the buffer starts at the target
    spanStart_ = target;
}

void BufferSpans::Append(const vell_midi::MidiBuffer& span, vell_midi::MidiBuffer& buffer) const
{
    for (const vell_midi::MidiBuffer::Event& event : span.GetEvents())
        buffer.Enqueue(ToBufferTick_(event.tick), event.bytes[0], event.bytes[1], event.bytes[2]);
    for (const vell_midi::MidiBuffer::Click& click : span.GetClicks())
        buffer.EnqueueClick(ToBufferTick_(click.tick), click.key, click.velocity);
}

double BufferSpans::GetClockTime(uint32_t tick, double clockTime) const
{
    const uint32_t length = LengthUpTo_(tick);
    if (played_ == 0 || played_ + length == 0)
        return clockTime;
    return (playedSeconds_ + length * clockTime) / (played_ + length);
}
