/*
 * Builds sound effect events from their properties, or from a general event whose code RequireCode
 * checks.
 */
#include "vell_core/Sfx.h"

#include "RequireCode.h"

namespace CL {

Sfx::Sfx(uint32_t tick, std::string eventId, SfxProperties properties, bool ambient)
    : cmn::VellEvent(ambient ? kAmbientCode : kCode, tick, 0, std::move(eventId))
{
    // The name must be read before the next line moves the properties away.
    SetText_(properties.name());
    sfx_ = std::move(properties);
}

Sfx::Sfx(const cmn::VellEvent& event) : cmn::VellEvent(event)
{
    vell_core_detail::RequireCode(event, "QR", "a sound effect");
}

} // namespace CL
