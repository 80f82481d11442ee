#pragma once

#include "vell_core/JsonValue.h"
#include "vell_core/Timeline.h"

#include <cstdint>

namespace vell_core_detail {

// A song's timeline as read, and the entries of its grid still to be made: its bars,
// when it has no written ones, are counted when read and made by MakeBarsBeats, so that
// a show too big for them is refused before any of them is made.
struct ReadTimelineResult {
    TL::Timeline timeline;
    uint64_t barsToMake = 0;
};

// A song's "timeline" object, checked: ticks in range and order, a tempo and a meter
// at the start tick, values in their ranges. A grid, written or to be made, is refused
// when it holds more than TL::kMaxBarsBeats entries or, with the showEntries of the
// songs before it, the show's more than TL::kMaxShowBarsBeats. setAside, when given,
// holds the written bars and beats taken out of the tree (the tree's "barsBeats" is
// then empty): they are taken from it, and a tick out of range or order is refused
// with a std::runtime_error that names no member.
ReadTimelineResult ReadTimeline(const vell::JsonValue& timeline, uint16_t ticksPerQuarter, uint64_t showEntries,
                                TL::TimelineSequence<TL::BarsBeats>* setAside = nullptr);

// Makes the bars of a timeline without written ones from its meters: bars "1", "2",
// ..., one entry per click of the meter where its clicks divide the bar, else one per
// beat; a meter that starts inside a bar starts a new one.
void MakeBarsBeats(TL::Timeline& timeline, uint16_t ticksPerQuarter);

} // namespace vell_core_detail
