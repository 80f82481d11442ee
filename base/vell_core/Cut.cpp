/*
 * Builds a cut from its tick range, or from a general event whose code goes through RequireCode.
 */
#include "vell_core/Cut.h"

#include "RequireCode.h"

namespace CL {

Cut::Cut(uint32_t start, uint32_t end, std::string eventId) : cmn::VellEvent(kCode, start, end, std::move(eventId))
{
}

Cut::Cut(const cmn::VellEvent& event) : cmn::VellEvent(event)
{
    vell_core_detail::RequireCode(event, "B", "a cut");
}

} // namespace CL
