/*
 * Builds tempo scales from their values or from an event whose code is checked, and tells whether
 * a scale is within range.
 */
#include "vell_core/TempoScale.h"

#include "RequireCode.h"

namespace CL {

TempoScale::TempoScale(uint32_t start, uint32_t end, float scale, std::string eventId)
    : cmn::VellEvent(kCode, start, end, std::move(eventId))
{
    SetFloatValue_(scale);
}

TempoScale::TempoScale(const cmn::VellEvent& event) : cmn::VellEvent(event)
{
    vell_core_detail::RequireCode(event, "D", "a tempo scale");
}

bool TempoScale::ValueWithinRange() const
{
    // Both bounds count as within range; a NaN fails the comparisons and gives false.
    return float_value() >= 0.5f && float_value() <= 2.0f;
}

} // namespace CL
