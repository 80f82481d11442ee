#pragma once

#include <cstdint>

namespace vell_audio {

// A stream over bytes that its caller owns.
struct ReadBuffer {
    const uint8_t* data = nullptr;
    int64_t size = 0;
    int64_t position = 0;
};

} // namespace vell_audio
