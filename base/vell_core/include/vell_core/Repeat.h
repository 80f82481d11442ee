#pragma once

#include "vell_core/VellEvent.h"

namespace CL {

// A range played count times. Code 'A'.
class Repeat : public cmn::VellEvent {
public:
    static constexpr unsigned char kCode = 'A';

    Repeat() : cmn::VellEvent(kCode, 0, 0) {}
    Repeat(uint32_t start, uint32_t end, int count, std::string eventId = {});
    // A copy of an event of this kind held through the base; another code throws
    // std::invalid_argument.
    explicit Repeat(const cmn::VellEvent& event);
};

} // namespace CL
