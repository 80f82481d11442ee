#pragma once

#include <cstdint>

namespace pcm {

// Interleaved signed 16-bit little-endian samples; no other sample format is
// supported.
struct Format {
    uint32_t rate = 44100;
    uint16_t channels = 2;
    uint16_t bitsPerSample = 16;

    uint32_t BytesPerFrame() const { return channels * bitsPerSample / 8u; }
};

}  // namespace pcm
