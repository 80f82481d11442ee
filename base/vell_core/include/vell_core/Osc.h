#pragma once

#include "vell_core/OscProperties.h"
#include "vell_core/VellEvent.h"

namespace CL {

// An OSC message sent to a network destination when playback reaches its tick;
// value() is the message. Code 'S'.
class Osc : public cmn::VellEvent {
public:
    static constexpr unsigned char kCode = 'S';

    Osc() : cmn::VellEvent(kCode, 0, 0) {}
    Osc(uint32_t tick, OscProperties properties, std::string eventId = {});
    // A copy of an event of this kind held through the base; another code throws
    // std::invalid_argument.
    explicit Osc(const cmn::VellEvent& event);

    const OscProperties& osc_properties() const { return osc_; }
};

} // namespace CL
