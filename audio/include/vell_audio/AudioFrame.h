#pragma once

#include <cstdint>

namespace vell_audio {

// One frame of the engine's processing: two signed 16-bit channels.
struct AudioFrame {
    int16_t left = 0;
    int16_t right = 0;
};

} // namespace vell_audio
