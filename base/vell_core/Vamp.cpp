/*
 * Builds a paired event over a tick range whose integer value is the number of passes.
 */
#include "vell_core/Vamp.h"

#include "RequireCode.h"

namespace CL {

Vamp::Vamp(uint32_t start, uint32_t end, int passes, std::string eventId)
    : cmn::VellEvent(kCode, start, end, std::move(eventId))
{
    SetIntValue_(passes);
}

Vamp::Vamp(const cmn::VellEvent& event) : cmn::VellEvent(event)
{
    vell_core_detail::RequireCode(event, "@", "a vamp");
}

} // namespace CL
