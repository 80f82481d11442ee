#pragma once

#include "vell_core/VellEvent.h"

namespace CL {

// A range left out when playing. Code 'B'.
class Cut : public cmn::VellEvent {
public:
    static constexpr unsigned char kCode = 'B';

    Cut() : cmn::VellEvent(kCode, 0, 0) {}
    Cut(uint32_t start, uint32_t end, std::string eventId = {});
    // A copy of an event of this kind held through the base; another code throws
    // std::invalid_argument.
    explicit Cut(const cmn::VellEvent& event);
};

} // namespace CL
