#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace RubberBand {
class RubberBandStretcher;
}

namespace vell_audio {

// Time stretching and pitch shifting of interleaved signed 16-bit frames with
// exact, predictable output counts: every Process gives floor(phase + n x time)
// frames, so a run of calls gives floor(total input x time) in all. The
// stretcher underneath is a stream whose output comes in hops and lags its
// input; an output queue and a fixed declared latency hide that: after each
// reset the queue starts with floor(latency x time) frames of silence, which a
// caller that discards that much output as latency never hears, and the
// first real output frame belongs to the first input frame.
class StretchKit {
public:
    StretchKit(uint32_t sampleRateHz, uint32_t channelCount);
    ~StretchKit();
    StretchKit(const StretchKit&) = delete;
    StretchKit& operator=(const StretchKit&) = delete;

    // Input frames of latency for the rate: at least the stretcher's worst lag.
    static int64_t GetLatencyFrameCount(uint32_t sampleRateHz);
    // The most output frames a call can give.
    static int64_t GetMaximumOutputFrameCount(double timeFactor, double pitchFactor, int64_t inputFrames);

    // The frames the next Process gives for inputFrames; the same before and
    // after any query.
    int64_t GetOutputFrameCount(double timeFactor, double pitchFactor, int64_t inputFrames) const;
    // Stretches inputFrames frames from in into out and returns the frames
    // written, exactly GetOutputFrameCount. Refuses to work in place.
    int64_t Process(double timeFactor, double pitchFactor, const int16_t* in, int16_t* out, int64_t inputFrames);
    // Forgets all input; the next Process starts afresh.
    void Reset();

    // Output frames that the stretcher had not produced in time and that
    // were given as silence.
    uint64_t GetUnderrunFrameCount() const { return underrunFrameCount_; }

private:
    // The phase the next call starts from, in [0, 1).
    double GetPhase_() const;
    void SetFactors_(double timeFactor, double pitchFactor);
    void Start_();
    // Feeds frames planar frames from the scratch buffer and queues the output.
    void Feed_(size_t frames);
    void QueueAvailable_();
    void AppendSilence_(int64_t frames);

    std::unique_ptr<RubberBand::RubberBandStretcher> stretcher_;
    const uint32_t channelCount_;
    const int64_t latencyFrameCount_;
    std::vector<std::vector<float>> inScratch_;
    std::vector<std::vector<float>> outScratch_;
    std::vector<float*> inPointers_;
    std::vector<float*> outPointers_;
    // Interleaved output not handed out yet, from queueHead_ on.
    std::vector<float> queue_;
    size_t queueHead_ = 0;
    bool firstAfterReset_ = true;
    bool stretcherIsUsed_ = false;
    int64_t startDelayToDrop_ = 0;
    double timeFactor_ = 0;
    double pitchFactor_ = 0;
    // The counts since the factors last changed telescope, so that no
    // rounding accumulates: floor(phaseBase + frames x time).
    double phaseBase_ = 0;
    int64_t framesSincePhaseBase_ = 0;
    uint64_t underrunFrameCount_ = 0;
};

} // namespace vell_audio
