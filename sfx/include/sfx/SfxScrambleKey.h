#pragma once

#include <cstdint>

namespace vell::audio {

// The one byte that every shipped effect file is scrambled with, for the whole
// process. An effect file takes the key when it is made.
void SetSfxScrambleKey(uint8_t key);
uint8_t GetSfxScrambleKey();

} // namespace vell::audio
