#pragma once

#include "vell_osc/OscAddress.h"
#include "vell_osc/OscMessage.h"
#include "vell_osc/OscProcInterface.h"

#include <memory>

namespace vell::osc {

// Turns each received message into one call of the command sink it owns. The address
// names the command; arguments are checked before they are used, and whatever fails
// (address, arguments or the sink itself) is handed to the sink's ReportError.
class OscCommandProcessor {
public:
    // An empty sink makes every message do nothing.
    explicit OscCommandProcessor(std::unique_ptr<OscProcInterface> sink);

    // No std::exception leaves it.
    void Process(const OscMessage& message);

    // 10^(dB / 20).
    static double DbToLinear(int db);

private:
    void Dispatch_(const OscAddressParts& parts, const OscMessage& message);
    void DispatchSfx_(const OscAddressParts& parts, const OscMessage& message);

    std::unique_ptr<OscProcInterface> sink_;
};

} // namespace vell::osc
