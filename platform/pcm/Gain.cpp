/*
 * Scales samples in place by one factor computed per call: level -600 gives about 0.501, so 10000
 * becomes 5012.
 */
#include "Gain.h"

#include <algorithm>
#include <cmath>

namespace pcm {

void ApplyLevel(int16_t* samples, std::size_t count, int32_t level)
{
    if (level >= kMaximumLevel)
        return;
    if (level <= kMinimumLevel) {
        std::fill(samples, samples + count, int16_t{0});
        return;
    }
    const double gain = std::pow(10.0, level / 2000.0);
    for (std::size_t i = 0; i < count; ++i) {
        const double scaled = std::round(samples[i] * gain);
        samples[i] = static_cast<int16_t>(std::clamp(scaled, -32768.0, 32767.0));
    }
}

}  // namespace pcm
