// How far the audio heard lags the player's position at a tempo scale, over
// an hour of playing.
#include "DspInterface.h"
#include "FormatOutput.h"
#include "PitchTempoAudioFilter.h"
#include "ScriptedPlayer.h"
#include "Stretching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

using vell_audio::PitchTempoAudioFilter;
using vell_audio::SampleCountBase;

namespace {

constexpr uint32_t kRate = 44100;
constexpr int64_t kSegment = 4410;

// The counts of the time-stretch kit without its sound: every call gives
// floor(phase + n / tempo) frames, the phase carried from call to call, and
// its output is silence. Fast enough for an hour of reads.
class CountingDsp final : public vell_audio::DspInterface {
public:
    void GetConvertibleScaledSampleCount(uint32_t, int64_t*, double, int32_t, double*) override {}
    int64_t GetLatencyFrameCount() override { return 12288; }
    int64_t GetScaledSampleCount(double tempoScale, int32_t, int64_t inputFrames) const override
    {
        const double time = 1.0 / tempoScale;
        const double phase = time == time_ ? phase_ : phase_ - std::floor(phase_);
        return static_cast<int64_t>(std::floor(phase + static_cast<double>(inputFrames) * time) -
                                    std::floor(phase));
    }
    int64_t GetUnscaledSampleCount(double, int32_t, int64_t, double*) const override { return 0; }
    int64_t ProcessSamples(double tempoScale, int32_t halfSteps, int64_t inputFrames, void*, void* out) const override
    {
        const int64_t frames = GetScaledSampleCount(tempoScale, halfSteps, inputFrames);
        const double time = 1.0 / tempoScale;
        if (time != time_)
            phase_ -= std::floor(phase_);
        time_ = time;
        phase_ += static_cast<double>(inputFrames) * time;
        std::memset(out, 0, static_cast<size_t>(frames) * 4);
        return frames;
    }
    void ReloadDsp(const vell_audio::AudioSampleOutputInterface*) override {}
    void Reset(bool) override { phase_ = 0; }

private:
    mutable double phase_ = 0;
    mutable double time_ = 0;
};

} // namespace

// At every tempo scale the player may play at, the content frames the player
// has passed on and those the output has played differ by less than a
// millisecond, read after read, for an hour.
TEST(PitchTempoAudioFilter, AnHourAtATempoScaleThePlayersPositionAndTheAudioHeardAgreeWithinAMillisecond)
{
    for (const double tempoScale : {0.5, 0.8, 1.25, 2.0}) {
        SCOPED_TRACE(tempoScale);
        ScriptedPlayer::Script script;
        script.loop = true;
        script.tempoScale = tempoScale;
        ScriptedPlayer player({MusicLike(kRate, kRate)}, script);
        FormatOutput output;
        PitchTempoAudioFilter filter(std::make_unique<CountingDsp>());
        filter.SetPlayer(&player);
        filter.SetOutput(&output);
        std::vector<int16_t> frames(static_cast<size_t>(kSegment) * 2);
        double worst = 0;
        for (int64_t played = 0; played < 3600 * kRate;) {
            SampleCountBase<> next = filter.GetNextReadSampleCount(SampleCountBase<>(kSegment));
            ASSERT_EQ(next.GetScaled(), kSegment);
            ASSERT_EQ(filter.ReadSamples(&next, frames.data()), kSegment * 4);
            played += kSegment;
            output.elapsed = played;
            const int64_t heard = filter.GetElapsedSampleCount();
            worst = std::max(worst, std::fabs(static_cast<double>(player.GetSampleIndex() - heard)));
        }
        EXPECT_LT(worst / kRate, 0.001) << "content frames apart at worst: " << worst;
    }
}
