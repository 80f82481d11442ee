#pragma once

#include <cstdint>

namespace pcm {

// Supplies the audio of a pull stream, one period at a time, on the device's
// consumer thread.
class RenderSource {
public:
    virtual ~RenderSource() = default;

    // Writes frames interleaved frames to dst. startTime is the time, on the
    // device's clock, at which the period begins.
    virtual void Render(int16_t* dst, uint32_t frames, int64_t startTime) = 0;

    // Whether the next periods are silence until something new reaches the
    // source (nothing sounds and nothing waits to): the device may then be
    // topped up in larger pieces, less often.
    virtual bool Resting() { return false; }
};

}  // namespace pcm
