/*
 * Feeds input through the DSP and gives each read at most the frames it asked for. Output beyond
 * that goes to leftoverBuffer_ and comes out before newer output, so the order of the sound is
 * kept. After SetOutput or Reset the next processing call drops the output that belongs to the
 * latency, and needsLatencySamples_ tells both the counting and the processing which case holds. A
 * reader asks GetRequiredInputSampleCount first, supplies that much input and then calls
 * GetProcessedSamples with the same tempo and pitch.
 */
#include "DspHandler.h"

#include "DiracDsp.h"

#include "vell_audio/AudioSampleOutputInterface.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vell_audio {

// The default DSP has no output and counts 0 frames for any input, so SetOutput has to come before
// counting or processing.
DspHandler::DspHandler(std::unique_ptr<DspInterface> dsp)
    : dsp_(dsp ? std::move(dsp) : std::make_unique<DiracDsp>())
{
}

void DspHandler::SetOutput(const AudioSampleOutputInterface* output)
{
    dsp_->ReloadDsp(output);
    bytesPerFrame_ = output != nullptr ? output->GetBytesPerSample() : 4;
    intermediateBuffer_.SetBytesPerFrame(bytesPerFrame_);
    leftoverBuffer_.SetBytesPerFrame(bytesPerFrame_);
    // A rebuilt DSP has no history: its first output is latency again.
    leftoverBuffer_.SetFrameCount(0);
    needsLatencySamples_ = true;
}

void DspHandler::Reset()
{
    dsp_->Reset(true);
    // What is left over came from input before the reset and would otherwise be heard after it.
    leftoverBuffer_.SetFrameCount(0);
    needsLatencySamples_ = true;
}

int64_t DspHandler::GetInputLatencyFrameCount()
{
    return dsp_->GetLatencyFrameCount();
}

uint32_t DspHandler::GetByteCount(int64_t frames) const
{
    return static_cast<uint32_t>(frames) * bytesPerFrame_;
}

int64_t DspHandler::GetOutputLatencyFrameCount(double tempoScale, int32_t halfSteps)
{
    return dsp_->GetScaledSampleCount(tempoScale, halfSteps, dsp_->GetLatencyFrameCount());
}

int64_t DspHandler::GetNextOutputAvailableSampleCount(int64_t inputFrames, double tempoScale, int32_t halfSteps)
{
    // Input short of the latency gives nothing yet. Beyond it the latency's share is taken off:
    // with a latency of 1000, 1500 frames at tempo 2 give about 750 - 500 = 250.
    if (needsLatencySamples_) {
        if (inputFrames < dsp_->GetLatencyFrameCount())
            return 0;
        return dsp_->GetScaledSampleCount(tempoScale, halfSteps, inputFrames) -
               GetOutputLatencyFrameCount(tempoScale, halfSteps);
    }
    return dsp_->GetScaledSampleCount(tempoScale, halfSteps, inputFrames) + leftoverBuffer_.GetFrameCount();
}

int64_t DspHandler::GetRequiredInputSampleCount(const SampleCountBase<>& count, int32_t halfSteps)
{
    // The nominal input is only the starting point; the loops below correct it by the DSP's own
    // counts, which rounding and leftover frames shift.
    int64_t frames = count.GetUnscaled() + (needsLatencySamples_ ? dsp_->GetLatencyFrameCount() : 0);
    const int64_t target = count.GetScaled();
    while (GetNextOutputAvailableSampleCount(frames, count.GetScale(), halfSteps) < target)
        ++frames;
    // The fewest frames that give the target: the DSP carries the fraction of a
    // frame that the rounded count leaves over to the next read, where a count
    // rounded up on every read would take in half a frame too many each time
    // and play ever further behind the player's position.
    while (frames > 1 && target > 0 &&
           GetNextOutputAvailableSampleCount(frames - 1, count.GetScale(), halfSteps) >= target)
        --frames;
    // The trimming stops at one frame even when the leftover alone meets the target.
    return frames;
}

int64_t DspHandler::GetNextOutputSampleCount(int64_t inputFrames, int64_t maxFrames, double tempoScale,
                                             int32_t halfSteps)
{
    return std::min(maxFrames, GetNextOutputAvailableSampleCount(inputFrames, tempoScale, halfSteps));
}

int64_t DspHandler::GetProcessedSamples(double tempoScale, int32_t halfSteps, int64_t inputFrames,
                                        const SampleCountBase<>& count, DspBufferInterface& input,
                                        DspBufferInterface& output)
{
    const int64_t produced = dsp_->GetScaledSampleCount(tempoScale, halfSteps, inputFrames);
    const int64_t wanted = count.GetScaled();
    if (needsLatencySamples_)
        return GetProcessedSamplesSkipOverLatency(tempoScale, halfSteps, inputFrames, wanted, input, output);

    // Has to be added up before TakeLeftover_ lowers the leftover count.
    const int64_t total = leftoverBuffer_.GetFrameCount() + produced;
    const int64_t handed = TakeLeftover_(wanted, output);
    // More than wanted: the new output passes through the intermediate buffer and its tail is
    // kept. With 30 left over, 100 produced and 80 wanted, 30 old and 50 new frames are handed out
    // and 50 are kept.
    if (total > wanted) {
        uint8_t* all = intermediateBuffer_.SetFrameCountAndReserve(static_cast<uint32_t>(produced));
        const int64_t out = dsp_->ProcessSamples(tempoScale, halfSteps, inputFrames, input.GetBuffer(0), all);
        // out bounds the copy in case the DSP gives less than it counted.
        const int64_t fromNew = std::clamp<int64_t>(wanted - handed, 0, out);
        if (fromNew > 0)
            std::memcpy(output.GetBufferAt(static_cast<uint32_t>(handed)), all, GetByteCount(fromNew));
        AppendLeftover_(all + GetByteCount(fromNew), out - fromNew);
        return handed + fromNew;
    }
    // Everything fits, so the DSP writes straight behind the leftover frames; output must already
    // have the room.
    intermediateBuffer_.SetFrameCount(0);
    return handed + dsp_->ProcessSamples(tempoScale, halfSteps, inputFrames, input.GetBuffer(0),
                                         output.GetBufferAt(static_cast<uint32_t>(handed)));
}

int64_t DspHandler::GetProcessedSamplesSkipOverLatency(double tempoScale, int32_t halfSteps, int64_t inputFrames,
                                                       int64_t wanted, DspBufferInterface& input,
                                                       DspBufferInterface& output)
{
    const int64_t produced = dsp_->GetScaledSampleCount(tempoScale, halfSteps, inputFrames);
    // Before the processing: the latency's output is counted from the reset.
    const int64_t latencyOutput = GetOutputLatencyFrameCount(tempoScale, halfSteps);
    uint8_t* all = intermediateBuffer_.SetFrameCountAndReserve(static_cast<uint32_t>(produced));
    const int64_t out = dsp_->ProcessSamples(tempoScale, halfSteps, inputFrames, input.GetBuffer(0), all);
    // Cleared even if out fell short of the latency, so the first input after a reset has to cover
    // the latency in one call.
    needsLatencySamples_ = false;
    const int64_t beyondLatency = out - latencyOutput;
    // With out 750, latencyOutput 500 and 200 wanted, frames 500 to 699 are handed out and the 50
    // from 700 on are kept. A negative beyondLatency hands out and keeps nothing.
    const int64_t handed = std::clamp<int64_t>(beyondLatency, 0, std::max<int64_t>(wanted, 0));
    if (handed > 0)
        std::memcpy(output.GetBuffer(0), all + GetByteCount(latencyOutput), GetByteCount(handed));
    if (handed < beyondLatency)
        AppendLeftover_(all + GetByteCount(latencyOutput + handed), beyondLatency - handed);
    return handed;
}

int64_t DspHandler::TakeLeftover_(int64_t wanted, DspBufferInterface& output)
{
    const int64_t leftover = leftoverBuffer_.GetFrameCount();
    const int64_t handed = std::clamp<int64_t>(wanted, 0, leftover);
    if (handed == 0)
        return 0;
    uint8_t* kept = leftoverBuffer_.GetBuffer(0);
    std::memcpy(output.GetBuffer(0), kept, GetByteCount(handed));
    const int64_t rest = leftover - handed;
    // This takes memmove, since the ranges overlap when more is kept than handed out.
    if (rest > 0)
        std::memmove(kept, kept + GetByteCount(handed), GetByteCount(rest));
    leftoverBuffer_.SetFrameCount(static_cast<uint32_t>(rest));
    return handed;
}

void DspHandler::AppendLeftover_(const uint8_t* source, int64_t frames)
{
    if (frames <= 0)
        return;
    // Read first: setting the new count below overwrites it, and it marks where the new frames go.
    const uint32_t kept = leftoverBuffer_.GetFrameCount();
    const auto needed = static_cast<uint32_t>(kept + frames);
    if (needed > leftoverBuffer_.GetCapacityFrameCount() && kept > 0) {
        // Making room drops a buffer's contents: the frames kept go along.
        const std::vector<uint8_t> keep(leftoverBuffer_.GetBuffer(0),
                                        leftoverBuffer_.GetBuffer(0) + GetByteCount(kept));
        std::memcpy(leftoverBuffer_.SetFrameCountAndReserve(needed), keep.data(), keep.size());
    } else {
        leftoverBuffer_.SetFrameCountAndReserve(needed);
    }
    std::memcpy(leftoverBuffer_.GetBufferAt(kept), source, GetByteCount(frames));
}

} // namespace vell_audio
