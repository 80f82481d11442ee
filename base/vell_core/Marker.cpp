/*
 * Builds a marker event either from a tick and its text, or by copying a general event and then
 * checking its code.
 */
#include "vell_core/Marker.h"

#include "RequireCode.h"

namespace CL {

Marker::Marker(uint32_t tick, std::string text, std::string eventId)
    : cmn::VellEvent(kCode, tick, 0, std::move(eventId))
{
    SetText_(std::move(text));
}

Marker::Marker(const cmn::VellEvent& event) : cmn::VellEvent(event)
{
    vell_core_detail::RequireCode(event, "E", "a marker");
}

} // namespace CL
