#pragma once

#include <cstdint>

namespace vell::osc {

// The listen port as the 16-bit number a socket binds. A port outside 1-65535 throws
// std::runtime_error "OSC listen port <port> is outside 1-65535": narrowed, 70000 would
// bind 4464, and 0 a port of the system's choosing, both reported as success.
uint16_t NarrowListenPort(int port);

} // namespace vell::osc
