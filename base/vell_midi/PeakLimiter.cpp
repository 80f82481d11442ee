#include "PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace vell_midi {

PeakLimiter::PeakLimiter(float ceiling, float sampleRate, float recoveryDbPerSecond)
    : ceiling_(ceiling), recovery_(std::pow(10.0f, recoveryDbPerSecond / 20.0f / sampleRate))
{
}

void PeakLimiter::Process(float* left, float* right, uint32_t frames)
{
    float peak = 0.0f;
    uint32_t peakAt = 0;
    for (uint32_t i = 0; i < frames; ++i) {
        const float level = std::max(std::fabs(left[i]), std::fabs(right[i]));
        if (level > peak) {
            peak = level;
            peakAt = i;
        }
    }
    if (gain_ == 1.0f && peak <= ceiling_)
        return;
    const float blockGain = peak > ceiling_ ? ceiling_ / peak : 1.0f;
    // Down to the block's gain by its peak, in a straight line; up again no faster than recovery_.
    const float start = gain_;
    const float step = start > blockGain ? (blockGain - start) / static_cast<float>(peakAt + 1) : 0.0f;
    for (uint32_t i = 0; i < frames; ++i) {
        gain_ = step < 0.0f ? (i <= peakAt ? start + step * static_cast<float>(i + 1) : blockGain)
                            : std::min(blockGain, gain_ * recovery_);
        // A frame louder than the block's line before its peak is held to the ceiling too.
        const float level = std::max(std::fabs(left[i]), std::fabs(right[i]));
        const float gain = level * gain_ > ceiling_ ? ceiling_ / level : gain_;
        left[i] *= gain;
        right[i] *= gain;
    }
}

}  // namespace vell_midi
