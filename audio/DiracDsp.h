#pragma once

#include "DspInterface.h"
#include "StretchKit.h"

#include <memory>
#include <mutex>

namespace vell_audio {

// The engine's DSP over the stretch kit. Every call into the kit is locked:
// the filter's reads and its count queries may come from different threads.
class DiracDsp : public DspInterface {
public:
    // Without an output there is no kit instance: every count is 0.
    explicit DiracDsp(const AudioSampleOutputInterface* output = nullptr);
    ~DiracDsp() override;

    void GetConvertibleScaledSampleCount(uint32_t unscaled, int64_t* ioScaled, double tempoScale, int32_t halfSteps,
                                         double* outScale) override;
    int64_t GetLatencyFrameCount() override;
    int64_t GetScaledSampleCount(double tempoScale, int32_t halfSteps, int64_t inputFrames) const override;
    // Moves the tempo scale within [0.5, 2] (and, at a bound, the input count
    // by one frame a round) until the count is exact; gives up after 10000
    // rounds with the closest count found.
    int64_t GetUnscaledSampleCount(double tempoScale, int32_t halfSteps, int64_t outputFrames,
                                   double* outScale) const override;
    int64_t ProcessSamples(double tempoScale, int32_t halfSteps, int64_t inputFrames, void* in,
                           void* out) const override;
    void ReloadDsp(const AudioSampleOutputInterface* output) override;
    void Reset(bool flag) override;

    // Output frames the kit could not produce in time (given as silence).
    uint64_t GetUnderrunFrameCount() const;

protected:
    static double TempoScaleToDurationMultiplier(double tempoScale);
    static double PitchShiftHalfStepsToFrequencyMultiplier(int32_t halfSteps);
    int64_t GetMaxOutputBufferFramesRequired(double tempoScale, int32_t halfSteps, int64_t frames) const;

private:
    void Load_(const AudioSampleOutputInterface& output);

    mutable std::recursive_mutex lock_;
    std::unique_ptr<StretchKit> instance_;
    int64_t latencyFrameCount_ = 0;
};

} // namespace vell_audio
