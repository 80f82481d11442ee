/*
 * Builds a caesura from its tick, with 0 as the end, or from a general event whose code it checks.
 */
#include "vell_core/Caesura.h"

#include "RequireCode.h"

namespace CL {

Caesura::Caesura(uint32_t tick, uint32_t versionTarget, std::string eventId)
    : cmn::VellEvent(kCode, tick, 0, std::move(eventId))
{
    versionTarget_ = versionTarget;
}

Caesura::Caesura(const cmn::VellEvent& event) : cmn::VellEvent(event)
{
    vell_core_detail::RequireCode(event, "N", "a caesura");
}

} // namespace CL
