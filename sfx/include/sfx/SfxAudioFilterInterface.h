#pragma once

#include <cstdint>

namespace vell::audio {

// A filter that changes interleaved signed 16-bit samples in place.
class SfxAudioFilterInterface {
public:
    // A filter whose setting is closer than this to doing nothing is left out.
    static constexpr float EPSILON = 0.001f;

    virtual ~SfxAudioFilterInterface() = default;
    virtual void apply(int16_t* samples, int64_t frames, unsigned channels) = 0;
};

} // namespace vell::audio
