#pragma once

#include <cstdint>

namespace CL {

// Records which product this process is (1 or 2), for the caesuras that only one
// product plays. Process-wide; any thread.
void SetCaesuraVersionTarget(uint32_t target);

// The version target of the caesuras this process leaves out: 2 for target 1, 1 for
// target 2, otherwise (also when none was set) 0xFFFFFFFF, which no caesura has.
uint32_t GetCaesuraIgnoredVersionTarget();

} // namespace CL
