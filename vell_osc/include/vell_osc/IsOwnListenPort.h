#pragma once

#include <cstdint>

namespace vell::osc {

// True while an OscServer of this process listens on the port; any thread may ask.
bool IsOwnListenPort(uint16_t port);

} // namespace vell::osc
