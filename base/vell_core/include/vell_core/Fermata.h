#pragma once

#include "vell_core/VellEvent.h"

namespace CL {

// A range that holds until Continue (the editing tools call it a skip). Code 'M'.
class Fermata : public cmn::VellEvent {
public:
    static constexpr unsigned char kCode = 'M';

    Fermata() : cmn::VellEvent(kCode, 0, 0) {}
    Fermata(uint32_t start, uint32_t end, std::string eventId = {});
    // A copy of an event of this kind held through the base; another code throws
    // std::invalid_argument.
    explicit Fermata(const cmn::VellEvent& event);
};

} // namespace CL
