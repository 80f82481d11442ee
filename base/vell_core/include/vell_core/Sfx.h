#pragma once

#include "vell_core/SfxProperties.h"
#include "vell_core/VellEvent.h"

namespace CL {

// A sound effect started at its tick; value() is the effect's name. Code 'Q', or
// 'R' for an ambient effect.
class Sfx : public cmn::VellEvent {
public:
    static constexpr unsigned char kCode = 'Q';
    static constexpr unsigned char kAmbientCode = 'R';

    Sfx() : cmn::VellEvent(kCode, 0, 0) {}
    Sfx(uint32_t tick, std::string eventId, SfxProperties properties, bool ambient = false);
    // A copy of an event of this kind held through the base; another code throws
    // std::invalid_argument.
    explicit Sfx(const cmn::VellEvent& event);

    SfxProperties sfx_properties() const { return sfx_; }
};

} // namespace CL
