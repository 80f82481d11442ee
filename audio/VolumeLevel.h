#pragma once

#include <cstdint>

namespace vell_audio {

// The device level in hundredths of a decibel for a linear gain: truncated
// toward zero, and -10000 (silence) for a gain that is not positive or lies
// below it, so that a fade's last steps still reach silence. A gain above 1
// gives a positive level, which the device refuses.
int32_t VolumeLevel(float gain);

} // namespace vell_audio
