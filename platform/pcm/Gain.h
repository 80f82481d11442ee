#pragma once

#include <cstddef>
#include <cstdint>

namespace pcm {

constexpr int32_t kMinimumLevel = -10000;  // hundredths of a decibel; silence
constexpr int32_t kMaximumLevel = 0;

// Scales samples by 10^(level / 2000), rounding half away from zero and
// clamping; the minimum level gives exact silence, 0 leaves them as they are.
void ApplyLevel(int16_t* samples, std::size_t count, int32_t level);

}  // namespace pcm
