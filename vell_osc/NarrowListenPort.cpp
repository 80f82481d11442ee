/*
 * Refuses ports outside 1 to 65535 before narrowing, since 65537 would otherwise wrap to 1.
 */
#include "vell_osc/NarrowListenPort.h"

#include <stdexcept>
#include <string>

namespace vell::osc {

uint16_t NarrowListenPort(int port)
{
    if (port < 1 || port > 65535)
        throw std::runtime_error("OSC listen port " + std::to_string(port) + " is outside 1-65535");
    return static_cast<uint16_t>(port);
}

} // namespace vell::osc
