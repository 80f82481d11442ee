#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace vell_midi {
class MidiBuffer;
}

// What one buffer of the MIDI output plays in its one MIDI clock: the song from the
// buffer's first tick, and after every jump inside the clock (a loop or a cut whose
// tick lies between two clock ticks) the song again from the jump's target. The spans
// sound one after another: the output times a buffer's events by their distance from
// its start, so a later span's ticks are moved onto the buffer's own ticks after the
// spans before it; and the clock lasts as long as its spans take, each at its tempo.
class BufferSpans {
public:
    explicit BufferSpans(uint32_t start);

    // The first tick the buffer plays.
    uint32_t GetStart() const { return start_; }
    // Where the span now playing starts.
    uint32_t GetSpanStart() const { return spanStart_; }
    // No span has ended with ticks in it: the span now playing is on the buffer's ticks.
    bool IsFirstSpan() const { return played_ == 0; }
    // The buffer holds no tick yet, with the span now playing reaching tick.
    bool IsEmpty(uint32_t tick) const { return played_ == 0 && tick == spanStart_; }
    // The span now playing ends at tick, where the song jumps to target; clockTime is the
    // span's seconds per MIDI clock.
    void Jump(uint32_t tick, uint32_t target, double clockTime);
    // Puts the events and strokes of the span now playing, enqueued into span on the
    // song's ticks, into the buffer on its own ticks. A message before the span's start
    // (one the stream adds at a jump) goes where the span begins.
    void Append(const vell_midi::MidiBuffer& span, vell_midi::MidiBuffer& buffer) const;
    // Seconds per MIDI clock of the whole buffer, the span now playing reaching tick at clockTime.
    double GetClockTime(uint32_t tick, double clockTime) const;
    // The spans that ended with ticks in them, as (first tick, end), in the order played.
    const std::vector<std::pair<uint32_t, uint32_t>>& GetEndedSpans() const { return ended_; }

private:
    uint32_t LengthUpTo_(uint32_t tick) const { return tick > spanStart_ ? tick - spanStart_ : 0; }
    uint32_t ToBufferTick_(uint32_t tick) const { return start_ + played_ + LengthUpTo_(tick); }

    uint32_t start_;
    uint32_t spanStart_;
    uint32_t played_ = 0;       // ticks of the spans that ended
    double playedSeconds_ = 0.0; // their ticks times their seconds per clock
    std::vector<std::pair<uint32_t, uint32_t>> ended_;
};
