#pragma once

#include "DspBuffer.h"
#include "DspInterface.h"

#include "vell_audio/SampleCountBase.h"

#include <cstdint>
#include <memory>

namespace vell_audio {

class AudioSampleOutputInterface;

// Hides the DSP's latency and uneven output from the filter: skips the
// latency output after each reset, keeps the output produced beyond what a
// read asked for and hands it out first on the following reads, and answers
// how much input a read needs.
class DspHandler {
public:
    // A DiracDsp when none is given.
    explicit DspHandler(std::unique_ptr<DspInterface> dsp = nullptr);

    // Rebuilds the DSP for the output's format.
    void SetOutput(const AudioSampleOutputInterface* output);
    // Forgets the DSP's history and the leftover output; the next processing
    // skips the latency again.
    void Reset();
    bool GetNeedsLatencySamples() const { return needsLatencySamples_; }
    int64_t GetInputLatencyFrameCount();
    // The fewest input frames (with the latency after a reset) that give
    // count's scaled frames.
    int64_t GetRequiredInputSampleCount(const SampleCountBase<>& count, int32_t halfSteps);
    // min(maxFrames, the output available for inputFrames).
    int64_t GetNextOutputSampleCount(int64_t inputFrames, int64_t maxFrames, double tempoScale, int32_t halfSteps);
    // Processes inputFrames frames of input and writes at most count's scaled
    // frames to output, leftover frames first; returns the frames written.
    int64_t GetProcessedSamples(double tempoScale, int32_t halfSteps, int64_t inputFrames,
                                const SampleCountBase<>& count, DspBufferInterface& input,
                                DspBufferInterface& output);

private:
    int64_t GetNextOutputAvailableSampleCount(int64_t inputFrames, double tempoScale, int32_t halfSteps);
    int64_t GetOutputLatencyFrameCount(double tempoScale, int32_t halfSteps);
    int64_t GetProcessedSamplesSkipOverLatency(double tempoScale, int32_t halfSteps, int64_t inputFrames,
                                               int64_t wanted, DspBufferInterface& input,
                                               DspBufferInterface& output);
    // Hands out up to wanted leftover frames to the start of output and keeps
    // the rest at the head of the leftover buffer; returns the frames handed out.
    int64_t TakeLeftover_(int64_t wanted, DspBufferInterface& output);
    // Appends frames frames from source to the leftover buffer.
    void AppendLeftover_(const uint8_t* source, int64_t frames);
    uint32_t GetByteCount(int64_t frames) const;

    std::unique_ptr<DspInterface> dsp_;
    DspBuffer intermediateBuffer_{"IntermediateBuffer"};
    DspBuffer leftoverBuffer_{"LeftoverSampleBuffer"};
    uint8_t bytesPerFrame_ = 4;
    bool needsLatencySamples_ = true;
};

} // namespace vell_audio
