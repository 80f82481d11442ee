/*
 * Builds an OSC event from its properties, or by copying a general event and then checking its
 * code.
 */
#include "vell_core/Osc.h"

#include "RequireCode.h"

namespace CL {

Osc::Osc(uint32_t tick, OscProperties properties, std::string eventId)
    : cmn::VellEvent(kCode, tick, 0, std::move(eventId))
{
    // The message is read before properties is moved from; the other order would read an emptied
    // object.
    SetText_(properties.Message());
    osc_ = std::move(properties);
}

Osc::Osc(const cmn::VellEvent& event) : cmn::VellEvent(event)
{
    vell_core_detail::RequireCode(event, "S", "an OSC event");
}

} // namespace CL
