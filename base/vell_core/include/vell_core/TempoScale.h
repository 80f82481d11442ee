#pragma once

#include "vell_core/VellEvent.h"

namespace CL {

// A range played at float_value times the written tempo; value() is the scale as
// "%g". Code 'D'.
class TempoScale : public cmn::VellEvent {
public:
    static constexpr unsigned char kCode = 'D';

    TempoScale() : cmn::VellEvent(kCode, 0, 0) {}
    TempoScale(uint32_t start, uint32_t end, float scale, std::string eventId = {});
    // A copy of an event of this kind held through the base; another code throws
    // std::invalid_argument.
    explicit TempoScale(const cmn::VellEvent& event);

    // The players reach 0.5 to 2.0 of the written tempo.
    bool ValueWithinRange() const;
};

} // namespace CL
