#pragma once

#include <cstdint>
#include <string>

namespace showtool {

// Nanoseconds as seconds with three decimals, as the play command prints times.
std::string SecondsText(int64_t nanoseconds);

} // namespace showtool
