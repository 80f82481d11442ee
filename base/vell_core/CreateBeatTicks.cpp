/*
 * Lists the ticks of a song's beats, with the click edits applied, up to the end of the song.
 */
#include "vell_core/CreateBeatTicks.h"

#include "vell_core/ClickAdjustedBarsBeats.h"

namespace TL {

std::list<uint32_t> CreateBeatTicks(const TimelineSequence<BarsBeats>& barsBeats,
                                    const CL::EventSequence<CL::Click>& clicks, const TimelineSequence<Meter>& meters,
                                    uint32_t endTick, uint16_t ticksPerQuarter)
{
    std::list<uint32_t> ticks;
    for (const BarsBeats& entry : ClickAdjustedBarsBeats(barsBeats, clicks, meters, endTick, ticksPerQuarter)) {
        // Relies on ascending ticks, so the first entry at or past endTick ends the list: with
        // endTick 1920, a beat at 1440 stays and one at 1920 does not.
        if (entry.tick() >= endTick)
            break;
        ticks.push_back(entry.tick());
    }
    return ticks;
}

} // namespace TL
