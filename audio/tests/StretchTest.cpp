/*
 * Checks time stretching and pitch shifting at three levels: the frame counts StretchKit computes,
 * the counts DiracDsp delivers call by call, and the sound that leaves DspHandler. Synthetic music
 * and tone bursts go in, and the tests measure where the result starts and ends, its frequency and
 * its underruns. Output length is input length divided by tempo, so tempo 1.25 leaves 80 percent
 * of the frames.
 */
#include "DiracDsp.h"
#include "DspHandler.h"
#include "FormatOutput.h"
#include "Stretching.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using vell_audio::DiracDsp;
using vell_audio::DspHandler;
using vell_audio::StretchKit;

namespace {

constexpr uint32_t kRate = 44100;

// A DspHandler over a DiracDsp for 44.1 kHz stereo, which the test can still ask.
struct Handler {
    Handler()
    {
        auto owned = std::make_unique<DiracDsp>();
        // Taken before the move empties owned; it stays valid only while the handler keeps the
        // DSP.
        dsp = owned.get();
        handler = std::make_unique<DspHandler>(std::move(owned));
        handler->SetOutput(&format);
    }

    // Declared before handler and so destroyed after it, since the handler was given this object's
    // address.
    FormatOutput format;
    DiracDsp* dsp = nullptr;
    std::unique_ptr<DspHandler> handler;
};

// Looks at the left channel only. Without a loud frame the result is the frame count, one past the
// last index.
size_t FirstLoudFrame(const std::vector<int16_t>& samples, int threshold)
{
    for (size_t i = 0; i * 2 < samples.size(); ++i)
        if (std::abs(samples[i * 2]) >= threshold)
            return i;
    return samples.size() / 2;
}

size_t LastLoudFrame(const std::vector<int16_t>& samples, int threshold)
{
    // Counts from one past the end because an unsigned index could not drop below zero to end the
    // loop. Silence gives 0, the same as a loud frame 0 alone.
    for (size_t i = samples.size() / 2; i > 0; --i)
        if (std::abs(samples[(i - 1) * 2]) >= threshold)
            return i - 1;
    return 0;
}

} // namespace

TEST(StretchKit, TheLatencyCoversTheRateAndTheMostOutputIsOneFrameAboveTheScaledInput)
{
    // Rates up to 48000 share one latency; above that it grows, to 23 * 1024 frames at 88200 and
    // 24 * 1024 at 96000.
    const struct {
        uint32_t rate;
        int64_t latency;
    } rates[] = {{22050, 12288}, {44100, 12288}, {48000, 12288}, {88200, 23552}, {96000, 24576}};
    for (const auto& r : rates)
        EXPECT_EQ(StretchKit::GetLatencyFrameCount(r.rate), r.latency) << r.rate;
    // The bound is the product rounded down, plus one: 1000 * 0.8 gives 800 + 1, and 1001 * 0.8 =
    // 800.8 also gives 800 + 1.
    EXPECT_EQ(StretchKit::GetMaximumOutputFrameCount(0.8, 1.0, 1000), 801);
    EXPECT_EQ(StretchKit::GetMaximumOutputFrameCount(0.8, 1.0, 1001), 801);
    EXPECT_EQ(StretchKit::GetMaximumOutputFrameCount(2.0, 0.5, 0), 1);
}

TEST(DiracDsp, EveryProcessGivesTheCountAskedBeforeItAndARunTotalsTheScaledInput)
{
    FormatOutput format;
    DiracDsp dsp(&format);
    EXPECT_EQ(dsp.GetLatencyFrameCount(), 12288);
    std::mt19937 random(17);
    std::uniform_int_distribution<int64_t> frames(1, 5000);
    std::uniform_real_distribution<double> tempo(0.5, 2.0);
    std::uniform_int_distribution<int> halfSteps(-12, 12);
    const std::vector<int16_t> music = MusicLike(5000, kRate);
    // Room for the longest result: 5000 frames at tempo 0.5 become 10000 stereo frames, which are
    // 20000 samples.
    std::vector<int16_t> out(20000);
    for (int run = 0; run < 4; ++run) {
        const double scale = tempo(random);
        const int steps = halfSteps(random);
        SCOPED_TRACE(testing::Message() << "tempo " << scale << ", half steps " << steps);
        // Each run needs a fresh start, as a fraction left from the previous tempo could shift the
        // total by a frame.
        dsp.Reset(true);
        int64_t totalIn = 0;
        int64_t totalOut = 0;
        for (int call = 0; call < 40; ++call) {
            const int64_t n = frames(random);
            const int64_t asked = dsp.GetScaledSampleCount(scale, steps, n);
            // Asking changes nothing, and any other question neither.
            dsp.GetScaledSampleCount(2.0, 0, n);
            EXPECT_EQ(dsp.GetScaledSampleCount(scale, steps, n), asked);
            const int64_t got = dsp.ProcessSamples(scale, steps, n, const_cast<int16_t*>(music.data()), out.data());
            ASSERT_EQ(got, asked) << "call " << call;
            totalIn += n;
            totalOut += got;
        }
        // Holds only if fractions carry over between calls. Two calls of one frame at tempo 1.25
        // are worth 0.8 each: rounded down separately they total 0, carried they total 1.
        EXPECT_EQ(totalOut, static_cast<int64_t>(std::floor(static_cast<double>(totalIn) * (1.0 / scale))));
    }
    EXPECT_EQ(dsp.GetScaledSampleCount(1.25, 0, 0), 0);
    EXPECT_EQ(DiracDsp().GetScaledSampleCount(1.25, 0, 1000), 0); // no output, no instance
}

TEST(DiracDsp, ProcessingInPlaceIsRefusedWithOneConsoleLine)
{
    FormatOutput format;
    DiracDsp dsp(&format);
    std::vector<int16_t> frames(2000, 7);
    testing::internal::CaptureStdout();
    // Input and output are the same buffer. The refusal shows as zero frames, and the sevens must
    // survive it.
    EXPECT_EQ(dsp.ProcessSamples(1.25, 0, 1000, frames.data(), frames.data()), 0);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 1) << console;
    EXPECT_EQ(frames, std::vector<int16_t>(2000, 7));
}

// Ten seconds of music at every tempo and transposition of the sweep: the
// kit's output never falls behind its declared latency.
class StretchSweep : public testing::TestWithParam<double> {};

TEST_P(StretchSweep, TheStretcherNeverLagsBeyondTheDeclaredLatency)
{
    const std::vector<int16_t> music = MusicLike(10 * kRate, kRate);
    for (const int halfSteps : {-12, -5, 7, 12}) {
        SCOPED_TRACE(halfSteps);
        // A new handler for each transposition keeps audio and underrun counts of the previous one
        // out of this result.
        Handler h;
        const std::vector<int16_t> out = StretchThroughHandler(*h.handler, music, GetParam(), halfSteps);
        EXPECT_EQ(h.dsp->GetUnderrunFrameCount(), 0u);
        // Without any output, a count of zero underruns would prove nothing.
        EXPECT_GT(out.size(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Tempo, StretchSweep, testing::Values(0.5, 0.75, 1.25, 2.0),
                         [](const testing::TestParamInfo<double>& info) {
                             // Test names may not contain a dot, so 0.75 becomes x75.
                             return "x" + std::to_string(static_cast<int>(info.param * 100));
                         });

TEST(DspHandler, AToneStartsAtItsScaledFrameAndTheLatencyGivesNoFrames)
{
    Handler h;
    // While the input has not passed the latency, the first processing gives nothing.
    vell_audio::SampleCountBase<> count(0, 1.25);
    count.SetScaled(1024);
    vell_audio::DspBuffer in("in");
    vell_audio::DspBuffer out("out");
    // Exactly the latency and not a frame more, so all of the input is still held back.
    in.SetFrameCountAndReserve(12288);
    in.ZeroFrom(0);
    out.SetFrameCountAndReserve(1024);
    EXPECT_EQ(h.handler->GetProcessedSamples(1.25, 0, 12288, count, in, out), 0);

    Handler fresh;
    const std::vector<int16_t> tone = ToneBurst(4 * kRate, kRate, 440, kRate, 4 * kRate);
    const std::vector<int16_t> stretched = StretchThroughHandler(*fresh.handler, tone, 1.25, 0);
    const size_t start = FirstLoudFrame(stretched, 8000);
    // The tone begins after one second, and 44100 / 1.25 = 35280. The tolerance of 256 frames is
    // about 6 ms.
    EXPECT_NEAR(static_cast<double>(start), 35280.0, 256.0);
}

TEST(DspHandler, PitchAndTempoComeOutAsAsked)
{
    const std::vector<int16_t> tone = ToneBurst(4 * kRate, kRate, 440, 0, 4 * kRate);
    {
        Handler h;
        const std::vector<int16_t> octaveUp = StretchThroughHandler(*h.handler, tone, 1.0, 12);
        // Twelve half steps double the frequency; the tolerance is one percent.
        EXPECT_NEAR(MeasuredFrequency(octaveUp, kRate, kRate, kRate), 880.0, 8.8);
    }
    {
        Handler h;
        const std::vector<int16_t> faster = StretchThroughHandler(*h.handler, tone, 1.25, 0);
        EXPECT_NEAR(MeasuredFrequency(faster, kRate, kRate, kRate), 440.0, 4.4);
    }
    // Thirty seconds at tempo 1.25 last twenty-four; the silence after
    // them pushes the last of them through the latency.
    std::vector<int16_t> thirty = ToneBurst(31 * kRate, kRate, 440, 0, 30 * kRate);
    Handler h;
    const std::vector<int16_t> out = StretchThroughHandler(*h.handler, thirty, 1.25, 0);
    // 30 s / 1.25 = 24 s, and half a percent of that allows 0.12 s either way. The extra second of
    // silence, 44100 frames, exceeds the latency of 12288.
    EXPECT_NEAR(static_cast<double>(LastLoudFrame(out, 8000)), 24.0 * kRate, 0.005 * 24 * kRate);
}
