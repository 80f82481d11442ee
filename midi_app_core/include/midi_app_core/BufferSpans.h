#pragma once

#include "vell_midi/MidiBuffer.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// What one buffer of the MIDI output plays in its one MIDI clock: the song from the
// buffer's first tick, and after every jump inside the clock (a loop or a cut whose
// tick lies between two clock ticks) the song again from the jump's target, up to the
// song's end where that falls inside the clock. The spans sound one after another: the
// output times a buffer's events by their distance from its start, so a later span's
// ticks are moved onto the buffer's own ticks after the spans before it. Every piece of
// a span between two tempo changes or tempo-scale edges plays at the tempo in force at
// its first tick: the buffer carries each piece's pace, and the clock lasts as long as
// its pieces take.
class BufferSpans {
public:
    // Seconds per MIDI clock at a tick of the song: its tempo times the tempo scale.
    using ClockTimeAt = std::function<double(uint32_t tick)>;

    explicit BufferSpans(uint32_t start);

    // The first tick the buffer plays.
    uint32_t GetStart() const { return start_; }
    // Where the span now playing starts.
    uint32_t GetSpanStart() const { return spanStart_; }
    // No span has ended with ticks in it: the span now playing is on the buffer's ticks.
    bool IsFirstSpan() const { return played_ == 0; }
    // The buffer holds no tick yet, with the span now playing reaching tick.
    bool IsEmpty(uint32_t tick) const { return played_ == 0 && tick == spanStart_; }
    // The span now playing ends at tick, where the song jumps to target.
    void Jump(uint32_t tick, uint32_t target, const ClockTimeAt& clockTimeAt);
    // The span now playing ends at tick, the end of the buffer's clock.
    void End(uint32_t tick, const ClockTimeAt& clockTimeAt);
    // Puts the events and strokes of the span now playing, enqueued into span on the
    // song's ticks, into the buffer on its own ticks. A message before the span's start
    // (one the stream adds at a jump) goes where the span begins.
    void Append(const vell_midi::MidiBuffer& span, vell_midi::MidiBuffer& buffer) const;
    // After End: the ticks the buffer plays, fewer than its clock holds where the song ends inside it.
    uint32_t GetTickCount() const { return played_; }
    // After End: seconds per MIDI clock of the whole buffer, the mean of its pieces'.
    double GetClockTime() const { return clockTime_; }
    // After End: the pieces' paces, where the buffer plays at more than one.
    void PutPaces(vell_midi::MidiBuffer& buffer) const;
    // The spans that ended with ticks in them, as (first tick, end), in the order played.
    const std::vector<std::pair<uint32_t, uint32_t>>& GetEndedSpans() const { return ended_; }

private:
    uint32_t LengthUpTo_(uint32_t tick) const { return tick > spanStart_ ? tick - spanStart_ : 0; }
    uint32_t ToBufferTick_(uint32_t tick) const { return start_ + played_ + LengthUpTo_(tick); }
    // The span now playing up to tick, piece by piece at the pace of each.
    void Play_(uint32_t tick, const ClockTimeAt& clockTimeAt);
    void AddPiece_(uint32_t length, double clockTime);

    uint32_t start_;
    uint32_t spanStart_;
    uint32_t played_ = 0;        // ticks of the spans that ended
    double playedSeconds_ = 0.0; // their ticks times their seconds per clock
    double clockTime_ = 0.0;
    std::vector<vell_midi::MidiBuffer::Pace> paces_; // on the buffer's ticks
    std::vector<std::pair<uint32_t, uint32_t>> ended_;
};
