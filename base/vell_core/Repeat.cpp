/*
 * Makes a repeat from a range and a count, kept as the event's integer value, or from a base event
 * whose code is checked.
 */
#include "vell_core/Repeat.h"

#include "RequireCode.h"

namespace CL {

Repeat::Repeat(uint32_t start, uint32_t end, int count, std::string eventId)
    : cmn::VellEvent(kCode, start, end, std::move(eventId))
{
    SetIntValue_(count);
}

Repeat::Repeat(const cmn::VellEvent& event) : cmn::VellEvent(event)
{
    vell_core_detail::RequireCode(event, "A", "a repeat");
}

} // namespace CL
