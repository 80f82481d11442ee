#pragma once

#include <cstdint>

namespace vell_midi {

// Keeps the synthesizer's output under a ceiling without delaying it: each block is
// limited in place once rendered, so its own peak is known before its first frame goes
// out and the gain is already down when the peak arrives. Below the ceiling the samples
// pass untouched; after a peak the gain comes back at a steady rate. Both channels share
// one gain, so the stereo image stays. No allocation, no lock: it runs in the render.
class PeakLimiter {
public:
    // ceiling: the largest magnitude let out; recoveryDbPerSecond: how fast the gain comes back.
    PeakLimiter(float ceiling, float sampleRate, float recoveryDbPerSecond);

    void Process(float* left, float* right, uint32_t frames);
    // Nothing sounds: the gain comes back at once, where nobody can hear it.
    void Rest() { gain_ = 1.0f; }
    float GetGain() const { return gain_; }

private:
    float ceiling_;
    // The gain's factor per frame while it comes back.
    float recovery_;
    float gain_ = 1.0f;
};

}  // namespace vell_midi
