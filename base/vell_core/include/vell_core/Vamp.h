#pragma once

#include "vell_core/VellEvent.h"

namespace CL {

// A range that loops until its passes are played (0 passes: until Continue). Code '@'.
class Vamp : public cmn::VellEvent {
public:
    static constexpr unsigned char kCode = '@';

    Vamp() : cmn::VellEvent(kCode, 0, 0) {}
    Vamp(uint32_t start, uint32_t end, int passes, std::string eventId = {});
    // A copy of an event of this kind held through the base; another code throws
    // std::invalid_argument.
    explicit Vamp(const cmn::VellEvent& event);
};

} // namespace CL
