#pragma once

#include "vell_core/VellEvent.h"

namespace CL {

// A range played transposed by int_value half steps. Code 'C'.
class Transpose : public cmn::VellEvent {
public:
    static constexpr unsigned char kCode = 'C';

    Transpose() : cmn::VellEvent(kCode, 0, 0) {}
    Transpose(uint32_t start, uint32_t end, int halfSteps, std::string eventId = {});
    // A copy of an event of this kind held through the base; another code throws
    // std::invalid_argument.
    explicit Transpose(const cmn::VellEvent& event);
};

} // namespace CL
