/*
 * Supplies the seconds per clock and clocks per click for resuming after a caesura.
 */
#include "vell_midi/HowToPlayWithMidiClock.h"

namespace vell_midi {

std::pair<double, int> HowToPlayWithMidiClock::GetCaesuraResumeParams(uint32_t tick) const
{
    return {ClockTimeAt_(tick), GetClocksPerClickAtTickIndex(tick)};
}

} // namespace vell_midi
