/*
 * Plays scripted songs through the whole chain, filter and output together, and checks what
 * reaches the device. Most tests give a ScriptedPlayer the song and a Script of jumps, tempo and
 * hooks, run it with ChainRig, and compare the capture with an expected song put together from
 * Frames, Crossfade and Join. At tempo one the comparison is sample by sample. Stretched songs are
 * judged by length, pitch and frame counts instead. The two thread tests build the chain directly,
 * without a ChainRig, so that it runs in real time.
 */
#include "ChainRig.h"
#include "OutputRig.h"
#include "Stretching.h"

#include "vell_audio/CreateAudioSampleContent.h"
#include "vell_audio/CreateAudioSampleOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>

using vell_audio::AudioSampleOutputInterface;
using Jump = ScriptedPlayer::Jump;
using Script = ScriptedPlayer::Script;

namespace {

constexpr uint32_t kRate = 44100;
// 4410 frames are 100 ms at 44100 Hz.
constexpr int64_t kSegment = 4410;

// Supplies the content argument where the song itself comes from the ScriptedPlayer.
const vell_audio::AudioSampleContent kFormat = Format(kRate);

// Frame i gives the fade-in a weight of i / count, so frame 0 is all fade-out and the last frame
// still holds 1 / count of it. From 0 to 1000 over 441 frames, frame 220 is 498.87, rounded to
// 499. The reciprocal is multiplied because dividing directly can differ in the last bit, and the
// captures are compared exactly.
int16_t Crossfaded(int16_t fadeOut, int16_t fadeIn, int64_t i, int64_t count)
{
    const double x = static_cast<double>(i) * (1.0 / static_cast<double>(count));
    return static_cast<int16_t>(std::lround(fadeOut * (1 - x) + fadeIn * x));
}

// Frames [first, end) of a song, interleaved.
std::vector<int16_t> Frames(const std::vector<int16_t>& song, int64_t first, int64_t end)
{
    return std::vector<int16_t>(song.begin() + first * 2, song.begin() + end * 2);
}

// count frames crossfaded from the song's frames at fadeOut into those at fadeIn.
std::vector<int16_t> Crossfade(const std::vector<int16_t>& song, int64_t fadeOut, int64_t fadeIn, int64_t count)
{
    std::vector<int16_t> frames;
    for (int64_t i = 0; i < count; ++i)
        for (int channel = 0; channel < 2; ++channel)
            frames.push_back(Crossfaded(song[(fadeOut + i) * 2 + channel], song[(fadeIn + i) * 2 + channel], i, count));
    return frames;
}

std::vector<int16_t> Join(std::initializer_list<std::vector<int16_t>> parts)
{
    std::vector<int16_t> joined;
    for (const auto& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// Only the beginning is compared, because the device may record silence after the song. A capture
// shorter than the expected samples fails.
bool StartsWith(const std::vector<int16_t>& captured, const std::vector<int16_t>& expected)
{
    return captured.size() >= expected.size() && std::equal(expected.begin(), expected.end(), captured.begin());
}

// Looks at the left channel alone, within the first frames given or the whole of samples if that
// is shorter.
int LargestStep(const std::vector<int16_t>& samples, size_t frames)
{
    int largest = 0;
    for (size_t i = 1; i < std::min(frames, samples.size() / 2); ++i)
        largest = std::max(largest, std::abs(samples[i * 2] - samples[(i - 1) * 2]));
    return largest;
}

} // namespace

TEST(CreateAudioSampleOutput, ASongAtTempoOnePlaysBitIdentical)
{
    const std::unique_ptr<vell_audio::AudioSampleContent> content(
        vell_audio::CreateAudioSampleContent("/usr/share/sounds/freedesktop/stereo/complete.oga"));
    // Two samples are reserved per frame, as the song is stereo.
    std::vector<int16_t> song(static_cast<size_t>(content->GetSampleCount()) * 2);
    int64_t frames = content->GetSampleCount();
    content->Read(0, &frames, song.data());
    ScriptedPlayer player({song}, Script{});
    ChainRig rig("chain_identical", *content, player);
    rig.PlayToStop();
    const std::vector<int16_t> captured = rig.Capture();
    EXPECT_TRUE(StartsWith(captured, song));
    // Whatever the device recorded beyond the song must be pure silence.
    EXPECT_TRUE(std::all_of(captured.begin() + static_cast<std::ptrdiff_t>(song.size()), captured.end(),
                            [](int16_t v) { return v == 0; }));
}

TEST(CreateAudioSampleOutput, AfterASeekWhileStoppedTheFirstFramesRiseFromSilence)
{
    // Reads of a whole segment, and reads so short that the fade goes on across them.
    for (const int64_t mostPerRead : {int64_t{0}, int64_t{100}}) {
        SCOPED_TRACE(mostPerRead);
        const std::vector<int16_t> song = Ramp(4 * kSegment);
        Script script;
        script.mostFramesPerRead = mostPerRead;
        ScriptedPlayer player({song}, script);
        ChainRig rig("chain_fade_in_" + std::to_string(mostPerRead), kFormat, player);
        player.SeekWhileStopped(1000);
        rig.PlayToStop();
        const std::vector<int16_t> captured = rig.Capture();
        const std::vector<int16_t> silence(441 * 2, 0);
        // Putting 441 silent frames before the song lets one Crossfade call describe a fade from
        // silence: it fades out frames 0 to 440, which are silent, and fades in song frames 1000
        // to 1440. The song then goes on untouched at 1441.
        EXPECT_TRUE(StartsWith(captured, Join({Crossfade(Join({silence, song}), 0, 441 + 1000, 441),
                                               Frames(song, 1441, 4 * kSegment)})));
        EXPECT_EQ(captured[0], 0);
        // The last frame of the fade has a weight of 440 / 441, just short of full level.
        EXPECT_EQ(captured[440 * 2], std::lround(song[1440 * 2] * 440 / 441.0));
    }
}

TEST(CreateAudioSampleOutput, ALookAheadCrossfadeHidesTheStepOfAJump)
{
    // A period of exactly 40 frames: the jump from a rising zero to a crest
    // is a step of about the whole amplitude.
    const std::vector<int16_t> song = ToneBurst(4 * kRate, kRate, kRate / 40.0, 0, 4 * kRate);
    // Frame 40000 lies after exactly 1000 periods, and 20010 after 500 and a quarter.
    const int64_t from = 40000;
    const int64_t to = 20010;
    const int signalStep = LargestStep(song, song.size() / 2);
    // Makes sure the test can fail: an uncovered jump would give a step far above the limit
    // checked at the end.
    ASSERT_GT(std::abs(song[to * 2] - song[(from - 1) * 2]), 4 * signalStep); // a hard cut

    Script script;
    script.jumps = {{from, to, true, true}};
    ScriptedPlayer player({song}, script);
    ChainRig rig("chain_look_ahead", kFormat, player);
    rig.PlayToStop();
    EXPECT_EQ(player.Count("Jump"), 1);
    const std::vector<int16_t> captured = rig.Capture();
    const size_t played = song.size() / 2 - static_cast<size_t>(from - to);
    ASSERT_GE(captured.size() / 2, played);
    // Rounding to 16 bits may add one to a step.
    EXPECT_LE(LargestStep(captured, played), signalStep + 1);
}

TEST(CreateAudioSampleOutput, AJumpCloseToTheSongsStartFadesInFromItsStart)
{
    const std::vector<int16_t> song = Ramp(40000);
    const int64_t from = 20000;
    // Here fade is the length of the crossfade, and landsAt is the song frame that plays right
    // after it. With target 100 there are just 100 frames before the target, so the fade shrinks
    // to 100 and lands on the target itself. With target 50 the fade is 200 frames long and runs
    // past the target to frame 200.
    const struct {
        int64_t target;
        int64_t fade;
        int64_t landsAt;
    } cases[] = {{100, 100, 100}, {50, 200, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        Script script;
        script.jumps = {{from, c.target, true, true}};
        ScriptedPlayer player({song}, script);
        ChainRig rig("chain_near_start_" + std::to_string(c.target), kFormat, player);
        rig.PlayToStop();
        // Landing beyond the target means the player has to skip the frames already heard in the
        // fade: 200 - 50 = 150, reported once. When the fade lands on the target, no skip may be
        // reported.
        EXPECT_EQ(player.Count("SkipAheadSamplesOnNextJump " + std::to_string(c.landsAt - c.target)),
                  c.landsAt == c.target ? 0 : 1);
        // The fade ends where the jump leaves the song, so it begins c.fade frames before from,
        // and its incoming side starts at song frame 0.
        EXPECT_TRUE(StartsWith(rig.Capture(), Join({Frames(song, 0, from - c.fade),
                                                    Crossfade(song, from - c.fade, 0, c.fade),
                                                    Frames(song, c.landsAt, 30000)})));
    }
}

TEST(CreateAudioSampleOutput, AJumpNotSeenComingCrossfadesFromWhatWouldHaveFollowed)
{
    const std::vector<int16_t> song = Ramp(40000);
    Script script;
    script.jumps = {{20000, 5000, false, false}};
    ScriptedPlayer player({song}, script);
    ChainRig rig("chain_post_jump", kFormat, player);
    rig.PlayToStop();
    // The fade comes after the jump point here, as the frames up to 20000 play unchanged. Frames
    // 20000 to 20440, which would have come next, fade out under 5000 to 5440, and the song
    // continues at 5441.
    EXPECT_TRUE(StartsWith(rig.Capture(), Join({Frames(song, 0, 20000), Crossfade(song, 20000, 5000, 441),
                                                Frames(song, 5441, 40000)})));
}

TEST(CreateAudioSampleOutput, AJumpNextAfterASeekWhileStoppedFadesInThenCrossfades)
{
    // The fade-in from silence is never longer than the frames before the crossfade.
    const struct {
        int64_t from;
        int64_t fadeIn;
    } cases[] = {{3000, 441}, {1600, 159}};
    const std::vector<int16_t> song = Ramp(20000);
    const std::vector<int16_t> silence(441 * 2, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        Script script;
        script.jumps = {{c.from, 10000, true, true}};
        ScriptedPlayer player({song}, script);
        ChainRig rig("chain_fade_in_look_ahead_" + std::to_string(c.from), kFormat, player);
        player.SeekWhileStopped(1000);
        rig.PlayToStop();
        EXPECT_TRUE(StartsWith(rig.Capture(), Join({Crossfade(Join({silence, song}), 0, 441 + 1000, c.fadeIn),
                                                    Frames(song, 1000 + c.fadeIn, c.from - 441),
                                                    Crossfade(song, c.from - 441, 10000 - 441, 441),
                                                    Frames(song, 10000, 20000)})));
    }
}

TEST(CreateAudioSampleOutput, AtTempoOneAndAQuarterTheElapsedCountIsInContentFrames)
{
    const std::vector<int16_t> song = MusicLike(5 * kRate, kRate);
    // The hook below captures these pointers by reference, because the player and the rig do not
    // exist yet when the script is written. Both must be set before PlayToStop runs the hook.
    AudioSampleOutputInterface* output = nullptr;
    ScriptedPlayer* playerOf = nullptr;
    int64_t elapsed = 0;
    int64_t index = 0;
    Script script;
    script.tempoScale = 1.25;
    // Before the stop's reset of the filter: everything has played.
    script.whenStopped = [&] {
        elapsed = output->GetElapsedSampleCount();
        index = playerOf->GetSampleIndex();
    };
    ScriptedPlayer player({song}, script);
    playerOf = &player;
    ChainRig rig("chain_elapsed", kFormat, player);
    output = &rig.Output();
    rig.PlayToStop();
    EXPECT_EQ(index, 5 * kRate);
    // The silence that completes the last segment plays too, and the device
    // plays on until it is stopped: at most the ring's three segments, each read's content
    // count rounded up to a whole frame.
    EXPECT_GE(elapsed, index);
    // Three segments at this tempo are 16537.5 content frames, so the count may exceed the index
    // by 16540 at most.
    EXPECT_LE(elapsed, index + static_cast<int64_t>(3 * kSegment * 1.25) + 3);
}

TEST(CreateAudioSampleOutput, WhilePlayingAtTempoOneAndAQuarterTheElapsedCountFollowsThePlayersIndex)
{
    Script script;
    script.tempoScale = 1.25;
    ScriptedPlayer player({MusicLike(2 * kRate, kRate)}, script);
    ChainRig rig("chain_elapsed_playing", kFormat, player, true);
    rig.Output().FillOutputBuffers();
    rig.Output().Start();
    constexpr int64_t kPeriod = 10000000; // 10 ms: 441 output frames
    // A segment of 4410 output frames uses 5512.5 content frames, rounded to 5513.
    const int64_t contentSegment = std::llround(kSegment * 1.25);
    for (int period = 1; period <= 60; ++period) {
        rig.clock.AdvanceTo(period * kPeriod);
        // Ten periods of 441 frames make one segment.
        const int64_t played = period / 10; // segments
        // Without the wait the index could be read while the fill thread is still replacing the
        // segment that just ended, and the lead would come out too small.
        if (period % 10 == 0) // a segment has ended: wait until the ring is full again
            player.WaitUntil([&] { return player.GetSampleIndex() >= (3 + played) * contentSegment - 16; });
        const int64_t elapsed = rig.Output().GetElapsedSampleCount();
        // The device's position is converted to content frames: one period gives 551.25, hence
        // 551, and ten give 5512.5, hence 5513.
        EXPECT_EQ(elapsed, std::llround(period * 441 * 1.25)) << period;
        // The player's index leads by the three segments in the ring, less
        // the part of the oldest one that has played.
        const int64_t lead = player.GetSampleIndex() - elapsed;
        EXPECT_GE(lead, 2 * contentSegment - 3) << period;
        EXPECT_LE(lead, 3 * contentSegment + 3) << period;
    }
    rig.Output().Stop(true);
}

TEST(CreateAudioSampleOutput, StopsAndResetsFromAnotherThreadWhileTheFillThreadReads)
{
    Script script;
    script.loop = true;
    script.tempoScale = 1.25;
    ScriptedPlayer player({MusicLike(kRate, kRate)}, script);
    // A device on the real clock: the fill thread waits for each segment to play.
    std::unique_ptr<AudioSampleOutputInterface> chain(vell_audio::CreateAudioSampleOutput(kFormat, player, nullptr));
    AudioSampleOutputInterface& output = *chain;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int rounds = 0;
    // Runs for two seconds but for at least four rounds, so that a slow machine still tries both
    // ways of stopping twice.
    for (; std::chrono::steady_clock::now() < end || rounds < 4; ++rounds) {
        output.FillOutputBuffers();
        output.Start();
        // Taken after the buffers are primed, so the growth awaited next comes from the fill
        // thread.
        const int64_t index = player.GetSampleIndex();
        player.WaitUntil([&] { return player.GetSampleIndex() > index + 4 * kSegment; }); // the fill thread reads
        // Even rounds stop the output and odd rounds reset it; either way it must have stopped
        // running by the time the call returns.
        if (rounds % 2 == 0)
            EXPECT_TRUE(output.Stop(true));
        else
            output.ResetOutput();
        EXPECT_FALSE(output.GetOutputIsRunning());
    }
    // Each round must tell the player of its stop exactly once, by Stop and ResetOutput alike.
    EXPECT_EQ(player.Count("PauseAndClearApproachingStop"), rounds);
}

TEST(CreateAudioSampleOutput, DeletingTheChainWhilePlayingIsClean)
{
    Script script;
    script.loop = true;
    script.tempoScale = 0.75;
    ScriptedPlayer player({MusicLike(kRate, kRate)}, script);
    {
        // The inner scope deletes the chain in the middle of playing, while the player, which has
        // to outlive it, still exists.
        std::unique_ptr<AudioSampleOutputInterface> output(
            vell_audio::CreateAudioSampleOutput(kFormat, player, nullptr));
        output->FillOutputBuffers();
        output->Start();
        player.WaitUntil([&] { return player.GetSampleIndex() > 4 * kSegment; });
    }
    // Deletion counts as a stop, and the player hears of it once.
    EXPECT_EQ(player.Count("PauseAndClearApproachingStop"), 1);
}

// The stretched song is as long as the song at its tempo scale, to a few frames,
// and ends with its own last frames: nothing is left behind in the DSP.
TEST(CreateAudioSampleOutput, AStretchedSongPlaysToItsLastFrame)
{
    const int64_t frames = 10 * kRate;
    const int64_t lastTenth = kRate / 10;
    std::vector<int16_t> song = MusicLike(frames, kRate);
    const std::vector<int16_t> tone = ToneBurst(frames, kRate, 1000.0, frames - lastTenth, frames);
    // The last 4410 frames become a 1000 Hz tone, which makes the song's true end recognisable in
    // the capture.
    std::copy(tone.end() - lastTenth * 2, tone.end(), song.end() - lastTenth * 2);
    for (const double tempoScale : {0.5, 0.8, 1.25, 2.0}) {
        SCOPED_TRACE(tempoScale);
        Script script;
        script.tempoScale = tempoScale;
        ScriptedPlayer player({song}, script);
        ChainRig rig("chain_tail_" + std::to_string(tempoScale), kFormat, player);
        rig.PlayToStop();
        const std::vector<int16_t> captured = rig.Capture();
        // Becomes one past the last frame louder than 1000 on the left channel, so trailing
        // silence does not count as song.
        int64_t end = 0;
        for (size_t i = 0; i < captured.size() / 2; ++i)
            if (std::abs(captured[i * 2]) > 1000)
                end = static_cast<int64_t>(i) + 1;
        // The 441000 frames become 882000 at scale 0.5 and 220500 at 2.0.
        const int64_t expected = std::llround(static_cast<double>(frames) / tempoScale);
        EXPECT_NEAR(static_cast<double>(end), static_cast<double>(expected), 8.0);
        // The last tenth of a second is there, at its pitch.
        const auto tail = static_cast<size_t>(std::llround(static_cast<double>(lastTenth) / tempoScale * 0.8));
        ASSERT_GE(end, static_cast<int64_t>(tail));
        // The tone must stay near 1000 Hz at every scale; simply playing faster at 1.25 would
        // raise it to 1250 Hz.
        EXPECT_NEAR(MeasuredFrequency(captured, static_cast<size_t>(end) - tail, tail, kRate), 1000.0, 30.0);
    }
}
