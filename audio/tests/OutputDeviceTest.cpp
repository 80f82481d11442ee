/*
 * Drives AudioSampleOutputImpl and its queue on virtual PCM devices and on ALSA's null device,
 * comparing what was captured and what the player was told. A ScriptedPlayer supplies the song; an
 * OutputRig joins it to an output on a named device, with faults that can hit the nth call of an
 * operation. The output pulls frames into a ring of three segments: FillOutputBuffers primes it
 * before Start, and a segment is refilled once it has ended. Refilling runs beside the test, so
 * tests wait on the player or on reported errors before checking.
 */
#include "AudioTestFiles.h"
#include "OutputRig.h"
#include "UnrecoverableErrors.h"
#include "VolumeLevel.h"

#include "vell_audio/CreateAudioSampleContent.h"
#include "vell_audio/VELLAudioError.h"

#include "endpoints/Endpoints.h"
#include "pcm/Device.h"
#include "pcm/VirtualDevices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

using testing::MatchesRegex;
using vell_audio::AudioSampleOutputImpl;
using vell_audio::AudioSampleOutputQueue;
using vell_audio::VELLAudioError;
using Fault = pcm::VirtualOptions::Fault;
using Operation = pcm::VirtualOptions::Operation;
using Script = ScriptedPlayer::Script;

namespace {

// 44.1 kHz: segments of 4410 frames.
constexpr uint32_t kSegment = 4410;

// Takes frames and doubles them, since the samples are stereo. The end is held to the captured
// size but the start is not, so a caller must make sure that the first frame lies within the
// samples. An empty range counts as silent.
bool AllZero(const std::vector<int16_t>& samples, size_t firstFrame, size_t endFrame)
{
    return std::all_of(samples.begin() + static_cast<std::ptrdiff_t>(firstFrame * 2),
                       samples.begin() + static_cast<std::ptrdiff_t>(std::min(endFrame * 2, samples.size())),
                       [](int16_t v) { return v == 0; });
}

// The error a call throws, after checking it is VELLAudioError.
std::string ErrorOf(const std::function<void()>& call)
{
    // Another type of exception is not caught and fails the test, which is how the type gets
    // checked.
    try {
        call();
    } catch (const VELLAudioError& e) {
        return e.what();
    }
    // Matches none of the expected patterns, so a call that wrongly succeeds fails the comparison.
    return "(no error)";
}

// Tells whether a device is free, as one that an output holds cannot be opened again. The probe
// closes the device on return, so it does not get in the way of a later open.
bool CanOpen(const std::string& id)
{
    std::unique_ptr<pcm::Device> device;
    return pcm::Device::Open(id, device) == 0;
}

// Builds a pattern, not plain text: attempt holds the error code and the step, and the caller
// escapes its dots. The line number is left open.
std::string Step(const std::string& attempt)
{
    return "AudioSampleOutputQueue\\.cpp line [0-9]+: Error " + attempt;
}

} // namespace

// A tenth of 44100 is 4410 frames or 17640 bytes. The notifications sit on the last byte of each
// of the three segments, so 17639, then 2 * 17640 - 1 and 3 * 17640 - 1.
TEST(AudioSampleOutputImpl, SegmentsAreATenthOfASecondEndingInANotification)
{
    const struct {
        uint32_t rate;
        uint32_t segmentBytes;
        std::vector<uint32_t> offsets;
    } cases[] = {
        {44100, 17640, {17639, 35279, 52919}},
        {11025, 4408, {4407, 8815, 13223}}, // 1102 frames: the remainder is dropped
    };
    for (const auto& c : cases) {
        ScriptedPlayer player({Ramp(kSegment)}, Script{});
        AudioSampleOutputImpl output(Format(c.rate), player, nullptr);
        EXPECT_EQ(output.GetQueue().GetSegmentBytes(), c.segmentBytes);
        EXPECT_EQ(output.GetQueue().GetNotificationOffsets(), c.offsets);
        EXPECT_EQ(output.GetSampleRateHz(), c.rate);
        EXPECT_EQ(output.GetBytesPerSample(), 4);
    }
}

TEST(AudioSampleOutputImpl, ASongPlaysBitIdenticalAndTheRingStopsAfterItsLastSegment)
{
    const std::unique_ptr<vell_audio::AudioSampleContent> content(
        vell_audio::CreateAudioSampleContent("/usr/share/sounds/freedesktop/stereo/complete.oga"));
    const uint32_t frames = content->GetSampleCount();
    std::vector<int16_t> song(static_cast<size_t>(frames) * 2);
    // Read takes the wanted frames through this pointer, so it needs a 64-bit variable of its own.
    int64_t wanted = frames;
    content->Read(0, &wanted, song.data());
    Script script;
    // Declared before the callback that uses it and filled in later: the rig needs the player, and
    // the player needs the finished script.
    std::unique_ptr<OutputRig> rig;
    int64_t elapsedAtStop = 0;
    // Stopped without a rewind: when the stop is reported the count still
    // covers the song's last segment (the output rewinds afterwards).
    script.whenStopped = [&] { elapsedAtStop = rig->Output().GetElapsedSampleCount(); };
    ScriptedPlayer player({song}, script);
    rig = std::make_unique<OutputRig>("complete", *content, player);
    rig->PlayToStop();
    // Rounded up to whole segments. The 48022 frames take 11 segments or 48510 frames, so 488
    // frames of silence follow the song in the last one.
    const uint32_t segments = (frames + kSegment - 1) / kSegment;
    EXPECT_GE(elapsedAtStop, segments * kSegment);
    // By the time PlayToStop returns the output has rewound, so the count is back at 0.
    EXPECT_EQ(rig->Output().GetElapsedSampleCount(), 0);

    const std::vector<int16_t> captured = rig->Capture();
    ASSERT_GE(captured.size(), segments * kSegment * 2);
    EXPECT_TRUE(std::equal(song.begin(), song.end(), captured.begin()));
    // From the song's last frame to the end of the capture nothing but silence may follow, neither
    // a repeat of the ring nor remains of earlier segments.
    EXPECT_TRUE(AllZero(captured, frames, captured.size() / 2));
    EXPECT_EQ(player.Count("PauseAndClearApproachingStop"), 1);
    EXPECT_EQ(player.Count("NotifyOutputHasStopped"), 1);
}

// The cursor gives the place in the ring and the notifications tell how many segments have ended.
// The result lies in the first segment, counted from that number, that falls on the cursor's ring
// place. After 4 notifications, a cursor at byte 1000 is in ring place 0, which segments 4 and 5
// do not use, so segment 6 is playing: 6 * 4410 + 250 frames.
TEST(AudioSampleOutputImpl, ElapsedFramesCountANotificationThatHasNotArrivedYet)
{
    const struct {
        uint32_t cursor;
        uint32_t notifications;
        uint32_t frames;
    } cases[] = {
        {1000, 0, 250},
        {20000, 0, 5000}, // no notification yet: the cursor alone, past segment 0 too
        {1000, 4, 6 * kSegment + 250},
        {17640 + 400, 4, 4 * kSegment + 100},
        {2 * 17640 + 400, 4, 5 * kSegment + 100},
        {2 * 17640, 2, 2 * kSegment},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AudioSampleOutputQueue::ElapsedFrames(c.cursor, c.notifications, 17640, 4), c.frames)
            << c.cursor << " after " << c.notifications;
}

TEST(AudioSampleOutputImpl, ElapsedFramesFollowTheDeviceAndNeverDecrease)
{
    Script script;
    // The song is one segment long, so it has to loop to last for the 70 periods.
    script.loop = true;
    ScriptedPlayer player({Ramp(kSegment)}, script);
    OutputRig rig("elapsed", Format(44100), player, OutputRig::Clock::Manual);
    rig.Output().FillOutputBuffers();
    rig.Output().Start();
    constexpr int64_t kPeriod = 10000000; // 10 ms: 441 frames
    constexpr int kPeriods = 70;
    int64_t previous = 0;
    for (int period = 1; period <= kPeriods; ++period) {
        // The time is absolute, counted from the start, so the loop passes the product and not one
        // more period.
        rig.clock.AdvanceTo(period * kPeriod);
        // Three segments are primed and one more is read for each that has ended: after period 10
        // that makes 4 * 4410 frames. Without the wait the clock could run ahead of the refills.
        if (period % 10 == 0) // a segment has ended: wait until it has been counted and refilled
            player.WaitUntil([&] { return player.FramesRead() == (3 + period / 10) * int64_t{kSegment}; });
        const int64_t elapsed = rig.Output().GetElapsedSampleCount();
        // Exact on a manual clock: 10 ms at 44100 Hz are 441 frames, in the middle of a segment as
        // well as at its end.
        EXPECT_EQ(elapsed, period * 441);
        EXPECT_GE(elapsed, previous);
        previous = elapsed;
    }
    // 70 periods of 441 frames are 30870 stereo frames, so the device has taken what the clock let
    // through and no more.
    EXPECT_EQ(rig.Capture().size(), kPeriods * 441u * 2);
}

TEST(AudioSampleOutputImpl, TheVolumeIsTheProductOfTwoGains)
{
    const struct {
        float gain;
        int32_t level;
    } levels[] = {{1.0f, 0}, {0.5f, -602}, {0.25f, -1204}, {0.0f, -10000}, {-1.0f, -10000}, {1e-6f, -10000}, {2.0f, 602}};
    // Levels are hundredths of a decibel, 2000 * log10(gain): 0.5 gives -602.06, kept as -602. A
    // gain of 1e-6 would give -12000 and is held at -10000, the same floor that zero and negative
    // gains get.
    for (const auto& l : levels)
        EXPECT_EQ(vell_audio::VolumeLevel(l.gain), l.level) << l.gain;

    ScriptedPlayer player({Ramp(kSegment)}, Script{});
    OutputRig rig("gains", Format(44100), player, OutputRig::Clock::Real);
    AudioSampleOutputImpl& output = rig.Output();
    // The steps share one output and build on each other, so their order matters. Setting the
    // product solves for the first gain: 0.3 with a second gain of 0.5 makes the first 0.6. A
    // refused value leaves both gains as they were.
    const struct {
        vell_audio::VolumeType type;
        double value;
        bool accepted;
        double first;
        double second;
    } steps[] = {
        {vell_audio::FirstGain, 0.5, true, 0.5, 1.0},
        {vell_audio::FirstGain, 2.0, false, 0.5, 1.0}, // a level above 0 is refused
        {vell_audio::SecondGain, 0.5, true, 0.5, 0.5},
        {vell_audio::Combined, 0.3, true, 0.6, 0.5},
        {vell_audio::FirstGain, 0.0, true, 0.0, 0.5},
        {vell_audio::SecondGain, 0.0, true, 0.0, 0.0},
        {vell_audio::Combined, 0.5, false, 0.0, 0.0}, // no first gain gives a product with no second gain
        {vell_audio::SecondGain, 1.0, true, 0.0, 1.0},
        {vell_audio::FirstGain, 1e-6, true, 1e-6, 1.0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.type) + " " + std::to_string(s.value));
        EXPECT_EQ(output.SetVolume(s.value, s.type), s.accepted);
        // Compared as floats with a small tolerance, because a gain won by division, such as 0.3 /
        // 0.5, need not be exact.
        EXPECT_FLOAT_EQ(static_cast<float>(output.GetVolume(vell_audio::FirstGain)), static_cast<float>(s.first));
        EXPECT_FLOAT_EQ(static_cast<float>(output.GetVolume(vell_audio::SecondGain)), static_cast<float>(s.second));
        EXPECT_FLOAT_EQ(static_cast<float>(output.GetVolume(vell_audio::Combined)),
                        static_cast<float>(s.first * s.second));
        // Without an argument the first gain is returned, not the product.
        EXPECT_EQ(output.GetVolume(), output.GetVolume(vell_audio::FirstGain));
    }
}

TEST(AudioSampleOutputImpl, TheVolumeScalesWhatIsPlayed)
{
    // Gives each round a device name of its own, so that their captures stay apart.
    int device = 0;
    for (const double volume : {0.5, 0.0, 1e-6}) {
        SCOPED_TRACE(volume);
        const std::vector<int16_t> song = Ramp(3 * kSegment, 2000);
        ScriptedPlayer player({song}, Script{});
        OutputRig rig("volume_" + std::to_string(device++), Format(44100), player);
        ASSERT_TRUE(rig.Output().SetVolume(volume));
        rig.PlayToStop();
        const std::vector<int16_t> captured = rig.Capture();
        ASSERT_GE(captured.size(), song.size());
        // The expected gain comes from the rounded level, 10 ^ (-602 / 2000) or about 0.50003, and
        // not from 0.5 itself. The two other volumes end at the floor, which has to be complete
        // silence.
        const double gain = volume == 0.5 ? std::pow(10.0, -602 / 2000.0) : 0.0;
        for (size_t i = 0; i < song.size(); ++i) {
            // One step of difference is allowed for rounding to 16 bits. The loop ends at the
            // first wrong sample, to keep a failure readable.
            if (std::abs(captured[i] - song[i] * gain) > 1.0) {
                ADD_FAILURE() << "sample " << i << ": " << captured[i] << " for " << song[i];
                break;
            }
        }
    }
}

TEST(AudioSampleOutputImpl, ADeviceChangeMovesThePlaybackAndGivesUpTheOldDevice)
{
    ScriptedPlayer player({Ramp(3 * kSegment)}, Script{});
    OutputRig rig("device_a", Format(44100), player);
    // The second device needs its own clock, which must exist before the device is configured with
    // it.
    sys::VirtualClock clockB;
    const std::string captureB = ConfigureCapturedDevice("device_b", clockB);
    AudioSampleOutputImpl& output = rig.Output();
    // Shows that the output holds the device from its construction, before anything plays.
    EXPECT_FALSE(CanOpen("virtual:device_a"));

    output.SetOutputDeviceByUid("virtual:device_b");
    // Its threads have ended and its ring is gone: the old device is closed.
    EXPECT_TRUE(CanOpen("virtual:device_a"));
    EXPECT_FALSE(CanOpen("virtual:device_b"));
    // Plays through the same rig, but the sound now goes to device_b.
    rig.PlayToStop();
    EXPECT_EQ(player.FramesRead(), 3 * kSegment);

    output.SetOutputDeviceByUid(""); // the default device
    EXPECT_FALSE(CanOpen("virtual:device_a"));
    // Read once the output has moved off device_b, so the capture of that playback is finished.
    const std::vector<int16_t> playedOnB = audio_test::ReadWavSamples(captureB);
    EXPECT_GE(playedOnB.size(), 3u * kSegment * 2);
    EXPECT_EQ(playedOnB[0], 1);

    // Moves away from the default device first. Otherwise a fallback to it could not be told from
    // an unknown name being ignored.
    output.SetOutputDeviceByUid("virtual:device_b");
    output.SetOutputDeviceByUid("no_such_sound_device"); // unknown: the default device
    EXPECT_FALSE(CanOpen("virtual:device_a"));
    EXPECT_TRUE(CanOpen("virtual:device_b"));
    EXPECT_TRUE(rig.Capture().empty()); // device_a never played
}

TEST(AudioSampleOutputImpl, ADeviceChangeWhilePlayingStopsFirst)
{
    Script script;
    script.loop = true;
    ScriptedPlayer player({Ramp(kSegment)}, script);
    OutputRig rig("playing_a", Format(44100), player);
    sys::VirtualClock clockB;
    ConfigureCapturedDevice("playing_b", clockB);
    AudioSampleOutputImpl& output = rig.Output();
    output.FillOutputBuffers();
    output.Start();
    // More than four segments read means that the three primed ones and at least two refills are
    // through, so the ring is really running.
    player.WaitUntil([&] { return player.FramesRead() > 4 * kSegment; });
    output.SetOutputDeviceByUid("virtual:playing_b");
    // The output stays stopped on the new device; starting again is left to the caller. The player
    // hears of the stop once, as it would after an ordinary one.
    EXPECT_FALSE(output.GetOutputIsRunning());
    EXPECT_EQ(player.Count("PauseAndClearApproachingStop"), 1);
    EXPECT_EQ(player.Count("NotifyOutputHasStopped"), 1);
}

TEST(AudioSampleOutputImpl, AfterAFailedDeviceChangeOnlyStopWorks)
{
    ScriptedPlayer player({Ramp(3 * kSegment)}, Script{});
    OutputRig rig("before_failure", Format(44100), player);
    pcm::VirtualOptions broken;
    // Makes the first attempt to open the device fail with -EIO, which is the -5 in the expected
    // text.
    broken.faults = {Fault{Operation::Open, 1, -EIO}};
    pcm::VirtualDevices::Configure("broken", broken);
    AudioSampleOutputImpl& output = rig.Output();

    testing::internal::CaptureStdout();
    const std::string error = ErrorOf([&] { output.SetOutputDeviceByUid("virtual:broken"); });
    EXPECT_THAT(error, MatchesRegex(Step("-5 creating DirectSound 8 instance\\.")));
    // The thrown text and the printed one are the same, and the failure is printed once.
    EXPECT_EQ(audio_test::WithoutPriorityNotice(testing::internal::GetCapturedStdout()), "[ERROR] " + error + "\n");

    // -19 is -ENODEV: the old device has been given up and no new one took its place. The calls
    // that need a ring throw this.
    EXPECT_THAT(ErrorOf([&] { output.Start(); }), MatchesRegex(Step("-19 playing DirectSound buffer\\.")));
    EXPECT_THAT(ErrorOf([&] { output.FillOutputBuffers(); }),
                MatchesRegex(Step("-19 locking DirectSound buffer segment\\.")));
    EXPECT_THAT(ErrorOf([&] { output.GetElapsedSampleCount(); }), MatchesRegex(Step("-19\\.")));
    // Setting the volume reports failure by its return value instead of throwing, and Stop
    // succeeds since nothing is playing.
    EXPECT_FALSE(output.SetVolume(0.5));
    EXPECT_TRUE(output.Stop(true));
    EXPECT_FALSE(output.GetOutputIsRunning());
    // A later change to a working device plays again.
    output.SetOutputDeviceByUid("virtual:before_failure");
    // The output is usable again without being rebuilt, and the player gets its one stop notice
    // from this playback.
    rig.PlayToStop();
    EXPECT_EQ(player.Count("NotifyOutputHasStopped"), 1);
}

TEST(AudioSampleOutputImpl, FailedDeviceCallsOfThePlayerAreReportedAndThrown)
{
    const struct {
        Operation operation;
        std::function<void(AudioSampleOutputImpl&)> action;
        const char* attempt;
    } cases[] = {
        {Operation::Play, [](AudioSampleOutputImpl& o) { o.Start(); }, "playing DirectSound buffer"},
        {Operation::Stop,
         [](AudioSampleOutputImpl& o) {
             // The ring has to be playing for Stop to reach the device, so the fault waits for the
             // second call here.
             o.Start();
             o.Stop(true);
         },
         "stopping DirectSound buffer"},
        {Operation::Lock, [](AudioSampleOutputImpl& o) { o.FillOutputBuffers(); }, "locking DirectSound buffer segment"},
        {Operation::SetPosition, [](AudioSampleOutputImpl& o) { o.ResetOutput(); }, "resetting current buffer position"},
    };
    int device = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attempt);
        ScriptedPlayer player({Ramp(3 * kSegment)}, Script{});
        // The fault sits on the first call of the operation, so the rig must be built without
        // making that call. That holds here, as the error appears in the action below.
        OutputRig rig("faulty_" + std::to_string(device++), Format(44100), player, OutputRig::Clock::Real,
                      {Fault{c.operation, 1, -EIO}});
        testing::internal::CaptureStdout();
        const std::string error = ErrorOf([&] { c.action(rig.Output()); });
        const std::string console = audio_test::WithoutPriorityNotice(testing::internal::GetCapturedStdout());
        EXPECT_THAT(error, MatchesRegex(Step(std::string("-5 ") + c.attempt + "\\.")));
        EXPECT_EQ(console, "[ERROR] " + error + "\n");
    }
}

TEST(AudioSampleOutputImpl, AFailureOnAWorkerThreadStopsTheRingAndTellsTheUser)
{
    const struct {
        const char* name;
        bool failTheWait;
        const char* line;
    } cases[] = {
        {"refill", false, "-5 locking DirectSound buffer segment\\."},
        {"wait", true, "1 wait for buffer segment to finish playing\\."},
    };
    // The two rows break different points of the worker: locking a segment for a refill, and
    // waiting for a segment to end. Both have to finish with the ring stopped and the same single
    // message to the user.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Script script;
        script.loop = true;
        ScriptedPlayer player({Ramp(kSegment)}, script);
        // The fourth lock is the first refill after the three of the priming.
        OutputRig rig(std::string("worker_") + c.name, Format(44100), player, OutputRig::Clock::Real,
                      {Fault{Operation::Lock, c.failTheWait ? 0 : 4, -EIO}});
        // Must exist before playback starts, or an early failure on the worker would not be
        // collected.
        UnrecoverableErrors errors;
        AudioSampleOutputImpl& output = rig.Output();
        testing::internal::CaptureStdout();
        output.FillOutputBuffers();
        output.Start();
        // The wait can be made to fail only by hand, after Start. In that row the lock fault has
        // number 0 and does not fire.
        if (c.failTheWait)
            output.GetQueue().GetSegmentEndEvents()->InjectFailure();
        // The failure happens on another thread, so the test has to wait for its report before it
        // reads the console or the state.
        errors.WaitForCount(1);
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_EQ(errors.Texts(), std::vector<std::string>{"Unrecoverable error in audio."});
        EXPECT_FALSE(output.GetOutputIsRunning());
        // Searches within the output instead of matching all of it, as other lines may be printed
        // around this one.
        EXPECT_THAT(console, testing::ContainsRegex("\\[ERROR\\] " + Step(c.line) + "\n"));
    }
}

TEST(AudioSampleOutputImpl, AFailedPositionQueryReportsTheMiddleOfTheFirstSegment)
{
    ScriptedPlayer player({Ramp(kSegment)}, Script{});
    OutputRig rig("position", Format(44100), player, OutputRig::Clock::Real, {Fault{Operation::GetPlayCursor, 1, -EIO}});
    testing::internal::CaptureStdout();
    // Unlike the other failed calls this one does not throw: the caller gets 2205 frames, half of
    // the first segment, along with the printed notice.
    EXPECT_EQ(rig.Output().GetElapsedSampleCount(), kSegment / 2);
    EXPECT_EQ(audio_test::WithoutPriorityNotice(testing::internal::GetCapturedStdout()),
              "AudioSampleOutputQueue::vell_audio::AudioSampleOutputQueue::GetElapsedSampleCountWe failed to get the "
              "position.\nThis probably indicates a severe bug.\nPretend that we're in middle of the buffer segment.\n");
}

TEST(AudioSampleOutputImpl, AnUnrecoverableReadLeavesSilenceNotTheAudioOfThreeSegmentsBefore)
{
    const std::vector<int16_t> song = Ramp(6 * kSegment);
    Script script;
    script.mostFramesPerRead = 1000; // five reads a segment: the priming makes the first fifteen
    // A segment is read as 1000 frames four times and 410 once. Calls 16 and 17 bring the first
    // 2000 frames of the fourth segment, and call 18 is where it breaks off.
    script.failingReadCalls = {18, 19, 20, 21, 22, 23, 24}; // the third read of the fourth segment, seven times
    ScriptedPlayer player({song}, script);
    OutputRig rig("lost_segment", Format(44100), player);
    UnrecoverableErrors errors;
    rig.PlayToStop();
    // Seven failed reads in a row still lead to one report to the user.
    EXPECT_EQ(errors.Texts().size(), 1u);
    const std::vector<int16_t> captured = rig.Capture();
    ASSERT_GE(captured.size(), 4u * kSegment * 2);
    EXPECT_TRUE(std::equal(song.begin(), song.begin() + 3 * kSegment * 2, captured.begin()));
    // The fourth segment uses the ring place of the first. Its unread part, frames 15230 to 17639
    // of the capture, would repeat the song's beginning if it were not cleared.
    EXPECT_TRUE(AllZero(captured, 3 * kSegment + 2000, 4 * kSegment));
}

TEST(AudioSampleOutputImpl, PlaysOnTheAlsaNullDeviceAndStopsCleanly)
{
    // This setting is global to the process, so the last line of the test puts it back for the
    // tests that follow.
    endpoints::SetDefaultRenderEndpointId("null");
    Script script;
    script.loop = true;
    ScriptedPlayer player({Ramp(kSegment)}, script);
    AudioSampleOutputImpl output(Format(44100), player, nullptr);
    output.FillOutputBuffers();
    output.Start();
    // Five refills: five segments, half a second, have played.
    player.WaitUntil([&] { return player.FramesRead() >= 8 * kSegment; });
    // Eight segments read less the three primed ones leaves five that have ended, so at least
    // 22050 frames have been played.
    EXPECT_GE(output.GetElapsedSampleCount(), 5 * kSegment);
    EXPECT_TRUE(output.Stop(true));
    EXPECT_FALSE(output.GetOutputIsRunning());
    EXPECT_EQ(player.Count("NotifyOutputHasStopped"), 1);
    endpoints::SetDefaultRenderEndpointId("");
}

TEST(AudioSampleOutputImpl, AMissingAlsaDeviceFailsTheConstruction)
{
    // The variable holds for the whole process and is set back to the virtual device at the end of
    // the test.
    setenv("TESSALY_AUDIO_DEVICE", "hw:99", 1);
    ScriptedPlayer player({Ramp(kSegment)}, Script{});
    testing::internal::CaptureStdout();
    const std::string error = ErrorOf([&] { AudioSampleOutputImpl output(Format(44100), player, nullptr); });
    // The text is not checked, but the capture has to be closed before another test can begin one.
    testing::internal::GetCapturedStdout();
    // The code is left open, because it comes from ALSA and not from a fault chosen here.
    EXPECT_THAT(error, MatchesRegex(Step("-[0-9]+ creating DirectSound 8 instance\\.")));
    setenv("TESSALY_AUDIO_DEVICE", "virtual", 1);
}

TEST(AudioSampleOutputImpl, DestroyingAPlayingOutputIsClean)
{
    Script script;
    script.loop = true;
    ScriptedPlayer player({Ramp(kSegment)}, script);
    {
        // The inner scope ends while the ring is still playing, so the destructor has to stop it.
        // The player outlives the output, which still calls it during that stop.
        AudioSampleOutputImpl output(Format(44100), player, nullptr);
        output.FillOutputBuffers();
        output.Start();
        player.WaitUntil([&] { return player.FramesRead() > 4 * kSegment; });
    }
    // The player was told of the stop once, by the destructor, as no one called Stop.
    EXPECT_EQ(player.Count("PauseAndClearApproachingStop"), 1);
}
