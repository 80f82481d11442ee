/*
 * Makes fermatas from ticks or from a general event, whose code goes through RequireCode after the
 * base copy.
 */
#include "vell_core/Fermata.h"

#include "RequireCode.h"

namespace CL {

Fermata::Fermata(uint32_t start, uint32_t end, std::string eventId)
    : cmn::VellEvent(kCode, start, end, std::move(eventId))
{
}

Fermata::Fermata(const cmn::VellEvent& event) : cmn::VellEvent(event)
{
    vell_core_detail::RequireCode(event, "M", "a fermata");
}

} // namespace CL
