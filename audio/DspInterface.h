#pragma once

#include <cstdint>

namespace vell_audio {

class AudioSampleOutputInterface;

// A time-stretch and pitch-shift DSP on interleaved 16-bit frames. Tempo scale
// 2.0 gives half as many output frames; the pitch is in half steps.
class DspInterface {
public:
    virtual ~DspInterface() = default;

    // The output frame count that unscaled input frames turn into and back;
    // ioScaled is that count, outScale the tempo scale that gives it.
    virtual void GetConvertibleScaledSampleCount(uint32_t unscaled, int64_t* ioScaled, double tempoScale,
                                                 int32_t halfSteps, double* outScale) = 0;
    // Input frames of latency.
    virtual int64_t GetLatencyFrameCount() = 0;
    // Output frames the next ProcessSamples gives for inputFrames; 0 for 0.
    virtual int64_t GetScaledSampleCount(double tempoScale, int32_t halfSteps, int64_t inputFrames) const = 0;
    // Input frames for exactly outputFrames output frames, and the tempo
    // scale (outScale) at which they give them.
    virtual int64_t GetUnscaledSampleCount(double tempoScale, int32_t halfSteps, int64_t outputFrames,
                                           double* outScale) const = 0;
    // Returns the output frames written; in and out must be different buffers.
    virtual int64_t ProcessSamples(double tempoScale, int32_t halfSteps, int64_t inputFrames, void* in,
                                   void* out) const = 0;
    // Rebuilds for the output's format; none: no processing.
    virtual void ReloadDsp(const AudioSampleOutputInterface* output) = 0;
    // Forgets the history.
    virtual void Reset(bool flag) = 0;
};

} // namespace vell_audio
