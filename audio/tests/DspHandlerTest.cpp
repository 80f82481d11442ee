#include "BufferHandler.h"
#include "DspBuffer.h"
#include "DspHandler.h"
#include "DspInterface.h"

#include <gtest/gtest.h>

#include <cstring>

using vell_audio::BufferHandler;
using vell_audio::DspBuffer;
using vell_audio::DspHandler;
using vell_audio::SampleCountBase;

namespace {

// A DSP that gives a scripted count of output frames for any input, each
// frame numbered on from the last one it gave; latency output first.
class ScriptedDsp : public vell_audio::DspInterface {
public:
    ScriptedDsp(int64_t latency, int64_t perCall) : latency_(latency), perCall_(perCall) {}

    void GetConvertibleScaledSampleCount(uint32_t, int64_t*, double, int32_t, double*) override {}
    int64_t GetLatencyFrameCount() override { return latency_; }
    // A call with the latency's frames is asked for the latency's output.
    int64_t GetScaledSampleCount(double, int32_t, int64_t inputFrames) const override
    {
        if (inputFrames == 0)
            return 0;
        return perCall_ > 0 && inputFrames != latency_ ? perCall_ : inputFrames;
    }
    int64_t GetUnscaledSampleCount(double, int32_t, int64_t, double*) const override { return 0; }
    int64_t ProcessSamples(double tempoScale, int32_t halfSteps, int64_t inputFrames, void*, void* out) const override
    {
        const int64_t frames = GetScaledSampleCount(tempoScale, halfSteps, inputFrames);
        auto* samples = static_cast<int16_t*>(out);
        for (int64_t i = 0; i < frames; ++i) {
            samples[i * 2] = static_cast<int16_t>(next_++);
            samples[i * 2 + 1] = 0;
        }
        return frames;
    }
    void ReloadDsp(const vell_audio::AudioSampleOutputInterface*) override {}
    void Reset(bool) override { next_ = 0; }

private:
    const int64_t latency_;
    const int64_t perCall_; // 0: as many frames as input
    mutable int next_ = 0;
};

// One processing of inputFrames for wanted frames: the numbers of the frames given.
std::vector<int> Process(DspHandler& handler, int64_t inputFrames, int64_t wanted)
{
    DspBuffer in("in");
    in.SetFrameCountAndReserve(static_cast<uint32_t>(inputFrames + 1));
    DspBuffer out("out");
    auto* frames = reinterpret_cast<int16_t*>(out.SetFrameCountAndReserve(static_cast<uint32_t>(wanted)));
    const int64_t given = handler.GetProcessedSamples(1.0, 0, inputFrames, SampleCountBase<>(wanted), in, out);
    std::vector<int> numbers;
    for (int64_t i = 0; i < given; ++i)
        numbers.push_back(frames[i * 2]);
    return numbers;
}

std::vector<int> Numbers(int first, int end)
{
    std::vector<int> numbers;
    for (int n = first; n < end; ++n)
        numbers.push_back(n);
    return numbers;
}

} // namespace

TEST(DspHandler, OutputBeyondWhatAReadAsksIsHandedOutFirstAndNoFrameIsLost)
{
    DspHandler handler(std::make_unique<ScriptedDsp>(0, 130));
    EXPECT_EQ(Process(handler, 10, 100), Numbers(0, 100)); // the first processing after a reset
    EXPECT_EQ(Process(handler, 10, 100), Numbers(100, 200)); // the 30 left over, then new frames
    // Asking fewer than are left over (60) gives them and keeps the rest.
    EXPECT_EQ(Process(handler, 0, 20), Numbers(200, 220));
    EXPECT_EQ(Process(handler, 10, 50), Numbers(220, 270));
    EXPECT_EQ(Process(handler, 0, 500), Numbers(270, 390));
    // A reset drops the leftover.
    Process(handler, 10, 20);
    handler.Reset();
    EXPECT_TRUE(handler.GetNeedsLatencySamples());
    EXPECT_EQ(Process(handler, 10, 200), Numbers(0, 130));
}

TEST(DspHandler, TheLatencyOutputAfterAResetIsSkipped)
{
    DspHandler handler(std::make_unique<ScriptedDsp>(100, 0));
    // The input with the latency that 50 frames need.
    EXPECT_EQ(handler.GetRequiredInputSampleCount(SampleCountBase<>(50), 0), 150);
    EXPECT_EQ(handler.GetNextOutputSampleCount(80, 50, 1.0, 0), 0);
    EXPECT_EQ(handler.GetNextOutputSampleCount(170, 50, 1.0, 0), 50);
    // Output that does not pass the latency's gives nothing, and is gone.
    EXPECT_TRUE(Process(handler, 80, 50).empty());
    EXPECT_FALSE(handler.GetNeedsLatencySamples());
    handler.Reset();
    EXPECT_EQ(Process(handler, 170, 50), Numbers(100, 150));
    EXPECT_EQ(Process(handler, 0, 50), Numbers(150, 170));
    EXPECT_EQ(handler.GetRequiredInputSampleCount(SampleCountBase<>(50), 0), 50);
}

TEST(BufferHandler, ConsumingEverythingReadAheadForgetsItAll)
{
    BufferHandler buffer;
    buffer.SetStartSampleIndex(1000);
    buffer.SetIsBuffered(true);
    buffer.SetTempoScale(1.25);
    buffer.SetPitchShift(3);
    buffer.AddToBufferedSampleCount(500);
    buffer.SetIsPadded(true);
    EXPECT_EQ(buffer.GetNextReadSampleIndex(), 1500);
    EXPECT_FALSE(buffer.GetDspHasChanged(1.25, 3));
    EXPECT_TRUE(buffer.GetDspHasChanged(1.25, 2));
    EXPECT_TRUE(buffer.GetDspHasChanged(1.0, 3));

    buffer.ReportConsumedSampleCount(200);
    EXPECT_EQ(buffer.GetStartSampleIndex(), 1200);
    EXPECT_EQ(buffer.GetUnscaledSampleCount(), 300);
    EXPECT_EQ(buffer.GetSampleCount().GetScale(), 1.25);
    EXPECT_TRUE(buffer.GetIsBuffered());

    buffer.ReportConsumedSampleCount(300);
    EXPECT_FALSE(buffer.GetIsBuffered());
    EXPECT_FALSE(buffer.GetIsPadded());
    EXPECT_EQ(buffer.GetTempoScale(), 1.0);
    EXPECT_EQ(buffer.GetPitchShift(), 0);
    EXPECT_EQ(buffer.GetSampleCount().GetScale(), 1.0);
    EXPECT_EQ(buffer.GetStartSampleIndex(), 0);
    EXPECT_EQ(buffer.GetNextReadSampleIndex(), 0);
}

TEST(DspBuffer, RoomIsMadeOnceAndOnlyGrows)
{
    DspBuffer buffer("LeftoverSampleBuffer");
    EXPECT_EQ(buffer.GetName(), "LeftoverSampleBuffer");
    EXPECT_EQ(buffer.GetBuffer(0), nullptr);
    uint8_t* data = buffer.GetBuffer(10);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(buffer.GetFrameCount(), 10u);
    EXPECT_EQ(buffer.GetByteCount(), 40u);
    EXPECT_EQ(buffer.GetBufferAt(3), data + 12);
    EXPECT_EQ(buffer.ClearAndReserve(5), data); // less room than there is: the same memory
    EXPECT_EQ(buffer.GetFrameCount(), 0u);
    EXPECT_EQ(buffer.GetCapacityFrameCount(), 10u);

    std::memset(data, 0xFF, 40);
    buffer.SetFrameCount(10);
    buffer.ZeroFrom(8);
    buffer.ZeroFrom(12); // beyond the frames: nothing
    EXPECT_EQ(data[31], 0xFF);
    EXPECT_EQ(data[32], 0);
    EXPECT_EQ(data[39], 0);

    buffer.SetBytesPerFrame(8);
    EXPECT_EQ(buffer.GetCapacityFrameCount(), 5u);
    EXPECT_NE(buffer.SetFrameCountAndReserve(6), nullptr);
    EXPECT_EQ(buffer.GetCapacityFrameCount(), 6u);
}
