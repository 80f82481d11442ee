#pragma once

#include "vell_core/BarsBeats.h"
#include "vell_core/Click.h"
#include "vell_core/EventSequence.h"
#include "vell_core/Meter.h"
#include "vell_core/TimelineSequence.h"

#include <cstddef>
#include <cstdint>

namespace TL {

// The most bars and beats a song's grid may have, written or click-adjusted: 27 hours of
// beats at 120 beats per minute, more than a song's 24 hours allow below 138. The
// show-data reader refuses a song whose written grid would be larger, so that an absurd
// show is refused at once instead of taking the window's time and memory.
constexpr std::size_t kMaxBarsBeats = 200000;
// The most written and made bars and beats of all songs of a show together: with the
// limit per song alone, a small file of many long songs asked for gigabytes.
constexpr std::size_t kMaxShowBarsBeats = 2000000;

// The bar grid as the operator hears it: inside the range of each click edit, in
// order, one beat per click (numbered on from the written beat at or after the
// click's start, a new bar restarting at 1 where a click meets its first beat), the
// written beats the clicks do not meet dropped, and the beats after the range
// renumbered up to the next bar. A click that starts after the last entry, or whose
// step (ticksPerQuarter / 24 × ClocksPerClick of the meter in force) is 0, changes
// nothing. No beat is generated at or after the song's end tick, however far a click
// reaches. Click edits that would make the grid larger than kMaxBarsBeats fail with
// std::length_error.
TimelineSequence<BarsBeats> ClickAdjustedBarsBeats(const TimelineSequence<BarsBeats>& written,
                                                   const CL::EventSequence<CL::Click>& clicks,
                                                   const TimelineSequence<Meter>& meters, uint32_t endTick,
                                                   uint16_t ticksPerQuarter);

} // namespace TL
