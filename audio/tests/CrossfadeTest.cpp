/*
 * Checks the arithmetic of fades without a device or player. The first test covers the weights and
 * rounding of DoCrossfade and shows that DoPartialCrossfade gives the same frames piece by piece.
 * The second covers how FadeState shares out a read that delivers fewer frames than planned.
 */
#include "Crossfade.h"
#include "FadeState.h"

#include <gtest/gtest.h>

#include <vector>

using vell_audio::AudioFrame;
using vell_audio::SampleCountBase;

TEST(Crossfade, FrameIWeighsTheFadeInWithIOverCountRoundedHalfAwayFromZero)
{
    const std::vector<AudioFrame> fadeOut = {{100, -100}, {-1, 1}, {7, 9}};
    const std::vector<AudioFrame> fadeIn = {{0, 0}, {0, 0}, {1, 3}};
    std::vector<AudioFrame> dst(3);
    // With a count of 2, frame 1 weighs both sides by one half, so -1 and 1 against silence give
    // exactly -0.5 and 0.5.
    vell_audio::DoCrossfade(fadeOut.data(), fadeIn.data(), dst.data(), 2);
    EXPECT_EQ(dst[0].left, 100); // all fade-out
    EXPECT_EQ(dst[0].right, -100);
    EXPECT_EQ(dst[1].left, -1); // -0.5
    EXPECT_EQ(dst[1].right, 1); // 0.5

    // A crossfade in pieces is the crossfade whole.
    std::vector<AudioFrame> out(441);
    std::vector<AudioFrame> in(441);
    for (int i = 0; i < 441; ++i) {
        out[i] = {static_cast<int16_t>(30000 - i * 37), static_cast<int16_t>(-i * 51)};
        in[i] = {static_cast<int16_t>(-20000 + i * 13), static_cast<int16_t>(i * 71 - 9000)};
    }
    std::vector<AudioFrame> whole(441);
    vell_audio::DoCrossfade(out.data(), in.data(), whole.data(), 441);
    std::vector<AudioFrame> pieces(441);
    // The pointers move to the start of each piece, while start and end stay positions within the
    // whole 441 frames, so the weights continue across the cuts.
    for (const auto& [start, end] : {std::pair{0, 100}, {100, 200}, {200, 441}})
        vell_audio::DoPartialCrossfade(out.data() + start, in.data() + start, pieces.data() + start, 441, start, end);
    for (int i = 0; i < 441; ++i) {
        ASSERT_EQ(pieces[i].left, whole[i].left) << i;
        ASSERT_EQ(pieces[i].right, whole[i].right) << i;
    }
    EXPECT_EQ(whole[440].left, std::lround(out[440].left * (1 - 440.0 / 441) + in[440].left * (440.0 / 441)));
}

TEST(FadeState, AShortReadShortensTheFramesBeforeTheCrossfadeFirstThenTheCrossfade)
{
    const struct {
        int64_t delivered;
        int64_t untilFade;
        // The plan is 1000 + 441 = 1441 frames. With 1300 delivered, the missing 141 come off the
        // 1000, leaving 859. With 300 delivered, 1141 are missing: the 1000 are used up and the
        // fade loses the other 141.
        int64_t fadeOut;
    } cases[] = {{1441, 1000, 441}, {1300, 859, 441}, {300, 0, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delivered);
        vell_audio::FadeState state;
        state.SetFadeOutSampleCount(SampleCountBase<>(441));
        state.SetCountOfSamplesUntilFade(SampleCountBase<>(1000));
        state.SetFadeInTempoScale(1.5);
        state.AdjustForShortSampleCount(SampleCountBase<>(c.delivered), SampleCountBase<>(1441));
        EXPECT_EQ(state.GetCountOfSamplesUntilFade().GetUnscaled(), c.untilFade);
        EXPECT_EQ(state.GetFadeOutSampleCount().GetUnscaled(), c.fadeOut);
        if (c.untilFade == 0) {
            // The two sides must match in output frames: 300 scaled frames at scale 1.5 are 450
            // content frames.
            EXPECT_EQ(state.GetFadeInSampleCount().GetScaled(), c.fadeOut); // the fade-in follows
            EXPECT_EQ(state.GetFadeInSampleCount().GetScale(), 1.5);
        }
    }
}
