#pragma once

#include "vell_core/JsonValue.h"
#include "vell_core/Timeline.h"

#include <cstdint>

namespace vell_core_detail {

// A song's "timeline" object, checked: ticks in range and order, a tempo and a meter
// at the start tick, values in their ranges. Without "barsBeats" the bars are made
// from the meters (bars "1", "2", ..., numerator beats each; a meter that starts
// inside a bar starts a new one). setAside, when given, holds the written bars and
// beats taken out of the tree (the tree's "barsBeats" is then empty): they are taken
// from it, and a tick out of range or order is refused with a std::runtime_error that
// names no member.
TL::Timeline ReadTimeline(const vell::JsonValue& timeline, uint16_t ticksPerQuarter,
                          TL::TimelineSequence<TL::BarsBeats>* setAside = nullptr);

} // namespace vell_core_detail
