/*
 * Builds transpositions from a tick span and a number of half steps, or from a copied event whose
 * code RequireCode checks.
 */
#include "vell_core/Transpose.h"

#include "RequireCode.h"

namespace CL {

Transpose::Transpose(uint32_t start, uint32_t end, int halfSteps, std::string eventId)
    : cmn::VellEvent(kCode, start, end, std::move(eventId))
{
    SetIntValue_(halfSteps);
}

Transpose::Transpose(const cmn::VellEvent& event) : cmn::VellEvent(event)
{
    vell_core_detail::RequireCode(event, "C", "a transposition");
}

} // namespace CL
