/*
 * Blends two runs of frames linearly; the full crossfade is the partial one over its whole length.
 */
#include "Crossfade.h"

#include <cmath>

namespace vell_audio {
namespace {

int16_t Mix(int16_t fadeOut, int16_t fadeIn, double x)
{
    return static_cast<int16_t>(std::lround(fadeOut * (1 - x) + fadeIn * x));
}

} // namespace

void DoPartialCrossfade(const AudioFrame* fadeOut, const AudioFrame* fadeIn, AudioFrame* dst, int64_t total,
                        int64_t start, int64_t end)
{
    const double step = 1.0 / static_cast<double>(total);
    for (int64_t b = start; b < end; ++b) {
        const int64_t i = b - start;
        // b counts from the start of the whole fade and i from the start of this part, so a fade
        // cut into parts keeps its slope: total 4 with start 2 begins at x = 0.5.
        const double x = static_cast<double>(b) * step;
        const AudioFrame out = fadeOut[i];
        const AudioFrame in = fadeIn[i];
        dst[i].left = Mix(out.left, in.left, x);
        dst[i].right = Mix(out.right, in.right, x);
    }
}

void DoCrossfade(const AudioFrame* fadeOut, const AudioFrame* fadeIn, AudioFrame* dst, int64_t count)
{
    DoPartialCrossfade(fadeOut, fadeIn, dst, count, 0, count);
}

} // namespace vell_audio
