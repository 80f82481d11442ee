#pragma once

#include "vell_core/BarsBeats.h"
#include "vell_core/Click.h"
#include "vell_core/EventSequence.h"
#include "vell_core/Meter.h"
#include "vell_core/TimelineSequence.h"

#include <cstdint>
#include <list>

namespace TL {

// The ticks of the click-adjusted bar grid (ClickAdjustedBarsBeats) below endTick,
// ascending: every beat of a song as the metronome counts it.
std::list<uint32_t> CreateBeatTicks(const TimelineSequence<BarsBeats>& barsBeats,
                                    const CL::EventSequence<CL::Click>& clicks, const TimelineSequence<Meter>& meters,
                                    uint32_t endTick, uint16_t ticksPerQuarter);

} // namespace TL
