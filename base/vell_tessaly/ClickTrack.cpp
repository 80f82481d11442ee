/*
 * Keeps the strokes in tick order with an index to the next one due: enqueuing walks the index
 * forward, while loading, seeking and stepping back find it again by binary search.
 */
#include "vell_tessaly/ClickTrack.h"

#include "vell_midi/MidiBuffer.h"

#include <algorithm>

namespace vell {

void ClickTrack::Load(const TL::TimelineSequence<TL::BarsBeats>& grid)
{
    strokes_.clear();
    for (const TL::BarsBeats& entry : grid)
        strokes_.push_back({entry.tick(), entry.beat() == 1 ? kBarKey : kBeatKey});
    MoveTo_(position_);
}

void ClickTrack::Seek(uint32_t tick)
{
    MoveTo_(tick);
}

void ClickTrack::Enqueue(uint32_t tick, vell_midi::MidiBuffer& buffer)
{
    for (; next_ < strokes_.size() && strokes_[next_].tick < tick; ++next_)
        buffer.EnqueueClick(strokes_[next_].tick, strokes_[next_].key, kVelocity);
    // Going forward, the loop has already left next_ at the first stroke not before tick.
    if (tick < position_)
        MoveTo_(tick);
    else
        position_ = tick;
}

void ClickTrack::MoveTo_(uint32_t tick)
{
    position_ = tick;
    next_ = static_cast<std::size_t>(
        std::lower_bound(strokes_.begin(), strokes_.end(), tick,
                         [](const Stroke& stroke, uint32_t t) { return stroke.tick < t; }) -
        strokes_.begin());
}

} // namespace vell
