#include "FormatOutput.h"
#include "OutputRig.h"
#include "PitchTempoAudioFilter.h"
#include "ScriptedPlayer.h"
#include "Stretching.h"

#include <gtest/gtest.h>

#include <algorithm>

using vell_audio::PitchTempoAudioFilter;
using vell_audio::SampleCountBase;
using Script = ScriptedPlayer::Script;

namespace {

constexpr uint32_t kRate = 44100;
constexpr int64_t kSegment = 4410;

// The filter between a scripted player and an output that only has a format,
// read by hand as the output's fill thread would.
struct Filter {
    Filter(std::vector<int16_t> song, Script script) : player({std::move(song)}, std::move(script))
    {
        filter.SetPlayer(&player);
        filter.SetOutput(&format);
    }

    // One read of up to wanted output frames; returns the frames.
    std::vector<int16_t> Read(int64_t wanted = kSegment)
    {
        SampleCountBase<> next = filter.GetNextReadSampleCount(SampleCountBase<>(wanted));
        std::vector<int16_t> frames(static_cast<size_t>(next.GetScaled()) * 2);
        const int64_t bytes = filter.ReadSamples(&next, frames.data());
        frames.resize(static_cast<size_t>(bytes / 2));
        return frames;
    }

    FormatOutput format;
    ScriptedPlayer player;
    PitchTempoAudioFilter filter;
};

} // namespace

TEST(PitchTempoAudioFilter, ContentTooShortForOneOutputFrameIsSkippedAndAskedAgain)
{
    // At tempo 3.0, one content frame before a jump rounds to no output frame.
    Script script;
    script.tempoScale = 3.0;
    script.jumps = {{1001, 5000, false, true}};
    Filter f(Ramp(20000), script);
    f.player.SeekTo(1000);
    const SampleCountBase<> next = f.filter.GetNextReadSampleCount(SampleCountBase<>(kSegment));
    EXPECT_EQ(f.player.Count("Jump"), 1); // the skipped frame reached the jump
    EXPECT_EQ(f.player.GetSampleIndex(), 5000);
    EXPECT_EQ(next.GetScale(), 3.0);
    EXPECT_EQ(next.GetScaled(), kSegment);
}

TEST(PitchTempoAudioFilter, ATempoChangeWhilePlayingCrossfadesFromTheOldScalesOutput)
{
    const std::vector<int16_t> song = MusicLike(5 * kRate, kRate);
    Script script;
    script.tempoScale = 1.25;
    Filter f(song, script);
    f.Read();
    f.Read();
    EXPECT_EQ(f.filter.GetFadeState().GetFadeMode(), vell_audio::NoFade);

    f.player.SetDspFactors(1.0, 0);
    const int64_t index = f.player.GetSampleIndex();
    const std::vector<int16_t> read = f.Read();
    const vell_audio::FadeState& fade = f.filter.GetFadeState();
    EXPECT_EQ(fade.GetFadeMode(), vell_audio::DspCrossfade);
    EXPECT_EQ(fade.GetFadeOutSampleCount().GetScale(), 1.25);
    EXPECT_EQ(fade.GetFadeOutSampleCount().GetScaled(), 882);
    // After the crossfade the content plays unchanged; within it, it does not.
    ASSERT_EQ(read.size(), static_cast<size_t>(kSegment) * 2);
    const auto content = song.begin() + index * 2;
    EXPECT_TRUE(std::equal(read.begin() + 882 * 2, read.end(), content + 882 * 2));
    EXPECT_FALSE(std::equal(read.begin(), read.begin() + 882 * 2, content));
}

TEST(PitchTempoAudioFilter, TheElapsedCountIsInContentFrames)
{
    Script script;
    script.tempoScale = 1.25;
    Filter f(MusicLike(kRate, kRate), script);
    f.Read();
    f.format.elapsed = 8820;
    EXPECT_EQ(f.filter.GetElapsedSampleCount(), 11025);
    f.filter.ResetFilter();
    EXPECT_EQ(f.filter.GetElapsedSampleCount(), 8820);
}
