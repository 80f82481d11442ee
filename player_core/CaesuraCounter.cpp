/*
 * Turns a song's caesuras into CountdownCaesura objects and answers questions about them by tick.
 * The constructor builds one beat list for the song and gives it to each caesura, which picks its
 * own countdown beats from it. The lookups then search caesuras_ from front to back and compare
 * aligned ticks, not those in the song log.
 */
#include "player_core/CaesuraCounter.h"

#include "vell_core/CaesuraVersionTarget.h"
#include "vell_core/CreateBeatTicks.h"
#include "vell_core/SongLog.h"
#include "vell_core/Timeline.h"
#include "kit/CoutBuffer.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

CaesuraCounter::CaesuraCounter(const CL::SongLog& songLog, const TL::Timeline& timeline, unsigned ticksPerQuarter,
                               const std::function<uint32_t(uint32_t)>& alignTick)
{
    // The narrowing cast means ticksPerQuarter must fit in 16 bits.
    const std::list<uint32_t> beats =
        TL::CreateBeatTicks(timeline.GetBarsBeats(), songLog.GetClicks(), timeline.GetMeters(),
                            timeline.GetEndTickIndex(), static_cast<uint16_t>(ticksPerQuarter));
    const uint32_t ignored = CL::GetCaesuraIgnoredVersionTarget();
    for (const CL::Caesura& caesura : songLog.GetCaesuras()) {
        // Caesuras with the ignored version target are left out here, so no lookup finds them.
        if (caesura.VersionTarget() == ignored)
            continue;
        caesuras_.emplace_back(alignTick(caesura.abs_time()), beats);
    }
}

// Throws when nothing matches, so callers that are unsure ask HasCaesuraAtTickIndex first. The
// reference points into caesuras_ and is valid only while this counter lives.
const CountdownCaesura& CaesuraCounter::GetCountdownCaesuraAtTickIndex(uint32_t tick) const
{
    const auto found = std::find_if(caesuras_.begin(), caesuras_.end(),
                                    [tick](const CountdownCaesura& c) { return c.GetTickIndex() == tick; });
    if (found == caesuras_.end())
        throw std::logic_error("There is no CountdownCaesura at requested tick index.");
    return *found;
}

bool CaesuraCounter::HasCaesuraAtTickIndex(uint32_t tick) const
{
    return std::any_of(caesuras_.begin(), caesuras_.end(),
                       [tick](const CountdownCaesura& c) { return c.GetTickIndex() == tick; });
}

bool CaesuraCounter::HasCaesuraWithinCountdownRange(uint32_t tick) const
{
    for (const CountdownCaesura& caesura : caesuras_) {
        if (caesura.WithinCountdownRange(tick))
            return true;
        // Relies on ascending caesuras: the countdowns of later ones start no earlier, so the
        // search can end here.
        if (tick < caesura.GetTickIndex())
            return false;
    }
    return false;
}

void CaesuraCounter::PrintCaesuras() const
{
    std::ostringstream text;
    text << "CaesuraCounter" << std::endl;
    for (const CountdownCaesura& caesura : caesuras_) {
        caesura.WriteString(text);
        text << "  at " << static_cast<const void*>(&caesura) << std::endl;
    }
    kit::CoutBuffer buffer;
    buffer << text.str();
}
