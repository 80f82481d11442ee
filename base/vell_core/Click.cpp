/*
 * Builds click events, whose value is the number of thirty-seconds per click, and converts that
 * value into clocks.
 */
#include "vell_core/Click.h"

#include "RequireCode.h"

namespace CL {

Click::Click(uint32_t start, uint32_t end, int thirtySecondsPerClick, std::string eventId)
    : cmn::VellEvent(kCode, start, end, std::move(eventId))
{
    SetIntValue_(thirtySecondsPerClick);
}

Click::Click(const cmn::VellEvent& event) : cmn::VellEvent(event)
{
    vell_core_detail::RequireCode(event, "L", "a click");
}

// With 8 thirty-seconds to the quarter and 4 per click, 4 * 24 / 8 gives 12 clocks. The division
// drops any remainder, and ClickAdjustedBarsBeats skips a click for which this returns 0.
int Click::ClocksPerClick(uint8_t thirtySecondsPerQuarter) const
{
    if (thirtySecondsPerQuarter == 0)
        return 0;
    return int_value() * 24 / thirtySecondsPerQuarter;
}

} // namespace CL
