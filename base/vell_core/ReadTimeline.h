#pragma once

#include "vell_core/JsonValue.h"
#include "vell_core/Timeline.h"

#include <cstdint>

namespace vell_core_detail {

// A song's "timeline" object, checked: ticks in range and order, a tempo and a meter
// at the start tick, values in their ranges. Without "barsBeats" the bars are made
// from the meters (bars "1", "2", ..., numerator beats each; a meter that starts
// inside a bar starts a new one).
TL::Timeline ReadTimeline(const vell::JsonValue& timeline, uint16_t ticksPerQuarter);

} // namespace vell_core_detail
