#pragma once

#include "vell_audio/AudioFrame.h"

#include <cstdint>

namespace vell_audio {

// Crossfades of 16-bit stereo frames, each channel on its own, rounded half
// away from zero. Frame i of a crossfade of count frames weighs the fade-in
// with x = i x (1 / count): the first frame is all fade-out.
void DoCrossfade(const AudioFrame* fadeOut, const AudioFrame* fadeIn, AudioFrame* dst, int64_t count);
// The frames start to end - 1 of a crossfade of total frames; fadeOut and
// fadeIn point at the first frame to use.
void DoPartialCrossfade(const AudioFrame* fadeOut, const AudioFrame* fadeIn, AudioFrame* dst, int64_t total,
                        int64_t start, int64_t end);

} // namespace vell_audio
