#pragma once

#include "vell_core/VellEvent.h"

namespace CL {

// A named point of a song; value() is its text. Code 'E'.
class Marker : public cmn::VellEvent {
public:
    static constexpr unsigned char kCode = 'E';

    Marker() : cmn::VellEvent(kCode, 0, 0) {}
    Marker(uint32_t tick, std::string text, std::string eventId = {});
    // A copy of an event of this kind held through the base; another code throws
    // std::invalid_argument.
    explicit Marker(const cmn::VellEvent& event);
};

} // namespace CL
