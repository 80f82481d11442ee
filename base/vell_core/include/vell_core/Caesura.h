#pragma once

#include "vell_core/VellEvent.h"

#include <cstdint>

namespace CL {

// A stop in the music at its tick until the operator goes on. Code 'N'.
class Caesura : public cmn::VellEvent {
public:
    static constexpr unsigned char kCode = 'N';

    Caesura() : cmn::VellEvent(kCode, 0, 0) {}
    // versionTarget: 0 any product, 1 this product only, 2 the other product only.
    explicit Caesura(uint32_t tick, uint32_t versionTarget = 0, std::string eventId = {});
    // A copy of an event of this kind held through the base; another code throws
    // std::invalid_argument.
    explicit Caesura(const cmn::VellEvent& event);

    uint32_t VersionTarget() const { return versionTarget_; }
};

} // namespace CL
