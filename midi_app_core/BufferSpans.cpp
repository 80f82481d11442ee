#include "midi_app_core/BufferSpans.h"

BufferSpans::BufferSpans(uint32_t start) : start_(start), spanStart_(start) {}

void BufferSpans::Jump(uint32_t tick, uint32_t target, const ClockTimeAt& clockTimeAt)
{
    const uint32_t length = LengthUpTo_(tick);
    if (length > 0) {
        ended_.emplace_back(spanStart_, tick);
        Play_(tick, clockTimeAt);
    }
    if (played_ == 0)
        start_ = target; // nothing played yet: the buffer starts at the target
    spanStart_ = target;
}

void BufferSpans::End(uint32_t tick, const ClockTimeAt& clockTimeAt)
{
    if (LengthUpTo_(tick) > 0) {
        ended_.emplace_back(spanStart_, tick);
        Play_(tick, clockTimeAt);
    }
    clockTime_ = played_ == 0 ? clockTimeAt(spanStart_) : playedSeconds_ / played_;
}

void BufferSpans::Append(const vell_midi::MidiBuffer& span, vell_midi::MidiBuffer& buffer) const
{
    for (const vell_midi::MidiBuffer::Event& event : span.GetEvents())
        buffer.Enqueue(ToBufferTick_(event.tick), event.bytes[0], event.bytes[1], event.bytes[2]);
    for (const vell_midi::MidiBuffer::Click& click : span.GetClicks())
        buffer.EnqueueClick(ToBufferTick_(click.tick), click.key, click.velocity);
}

void BufferSpans::PutPaces(vell_midi::MidiBuffer& buffer) const
{
    if (paces_.size() < 2)
        return; // one pace: the clock's ticks share its length evenly
    for (const vell_midi::MidiBuffer::Pace& pace : paces_)
        buffer.AddPace(pace.tick, pace.clockTime);
}

// A clock holds a few dozen ticks at most: each is asked for its pace, so that a tempo
// change or a tempo-scale edge ends a piece wherever it lies.
void BufferSpans::Play_(uint32_t tick, const ClockTimeAt& clockTimeAt)
{
    uint32_t pieceStart = spanStart_;
    double pace = clockTimeAt(pieceStart);
    for (uint32_t t = pieceStart + 1; t < tick; ++t) {
        const double here = clockTimeAt(t);
        if (here != pace) {
            AddPiece_(t - pieceStart, pace);
            pieceStart = t;
            pace = here;
        }
    }
    AddPiece_(tick - pieceStart, pace);
    spanStart_ = tick;
}

void BufferSpans::AddPiece_(uint32_t length, double clockTime)
{
    if (paces_.empty() || paces_.back().clockTime != clockTime)
        paces_.push_back({start_ + played_, clockTime});
    played_ += length;
    playedSeconds_ += length * clockTime;
}
