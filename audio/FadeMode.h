#pragma once

#include <cstdint>

namespace vell_audio {

// The fade that hides the discontinuity at the start of a read.
enum FadeMode : int32_t {
    NoFade = 0,
    // After a seek while not playing.
    FadeInFromSilence = 1,
    // After a seek while not playing, with a jump next.
    FadeInLookAheadCrossfade = 2,
    // After a seek while not playing, where the DSP factors changed.
    FadeInWithDsp = 3,
    // Playing, with a jump next: into the audio that leads up to its target.
    LookAheadCrossfade = 4,
    // Playing, after a jump that was not seen coming: from the audio that would have followed.
    PostJumpCrossfade = 5,
    // Playing, where the DSP factors changed: from the audio at the old factors.
    DspCrossfade = 6,
};

} // namespace vell_audio
