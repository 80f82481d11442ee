#pragma once

namespace kit {

// Blocks the calling thread for the given number of milliseconds.
void Sleep(unsigned milliseconds);

} // namespace kit
