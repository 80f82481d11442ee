#pragma once

#include <cstdint>

namespace vell::osc::detail {

// The registry behind IsOwnListenPort: a server enters its port once bound and
// removes it when it goes.
void AddOwnListenPort(uint16_t port);
void RemoveOwnListenPort(uint16_t port);

} // namespace vell::osc::detail
