/*
 * Drives an AudioSampleOutputImpl with scripted songs and checks the samples that come out and the
 * calls the output makes on its player. A ScriptedPlayer supplies the songs, failures and caesuras
 * and logs events by name, while an OutputRig joins it to the output and captures the sound. Where
 * a test works the output by hand, the order is FillOutputBuffers, which reads three segments
 * ahead, then Start, then Stop. The last two tests call the output from other threads and abort
 * the run if those do not finish within a minute. Positions are counted in frames, and a frame is
 * two interleaved samples.
 */
#include "AudioTestFiles.h"
#include "OutputRig.h"
#include "UnrecoverableErrors.h"

#include "vell_audio/VELLAudioError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using vell_audio::AudioSampleOutputImpl;
using Script = ScriptedPlayer::Script;

namespace {

// 40960 Hz: segments of 4096 frames.
constexpr uint32_t kSegment = 4096;
// Tied to kSegment: 4096 frames at this rate are a tenth of a second. Changing one without the
// other breaks the frame counts in the tests.
constexpr uint32_t kRate = 40960;

// Takes frames and doubles them to sample indexes. The end is clamped to the capture but the start
// is not, so firstFrame must lie within it. An empty range counts as silent.
bool AllZero(const std::vector<int16_t>& samples, size_t firstFrame, size_t endFrame)
{
    return std::all_of(samples.begin() + static_cast<std::ptrdiff_t>(firstFrame * 2),
                       samples.begin() + static_cast<std::ptrdiff_t>(std::min(endFrame * 2, samples.size())),
                       [](int16_t v) { return v == 0; });
}

// The size check comes first because std::equal would otherwise read past the end of a short
// capture. Samples after the song are ignored, so silence there needs its own check.
bool Plays(const std::vector<int16_t>& captured, const std::vector<int16_t>& song, size_t atFrame = 0)
{
    return captured.size() >= atFrame * 2 + song.size() &&
           std::equal(song.begin(), song.end(), captured.begin() + static_cast<std::ptrdiff_t>(atFrame * 2));
}

// An event that never happened gets events.size(), an index behind all real ones. Comparing two
// indexes therefore says little unless the counts of both events are checked as well.
size_t IndexOf(const std::vector<std::string>& events, const std::string& event)
{
    return static_cast<size_t>(std::find(events.begin(), events.end(), event) - events.begin());
}

} // namespace

TEST(AudioSampleOutput, TheSongsEndIsPaddedWithSilenceAndPlayedOut)
{
    // 1000 frames are left for the fourth segment; an attacca without a next song ends alike.
    for (const bool attacca : {false, true}) {
        SCOPED_TRACE(attacca ? "attacca without a next song" : "not attacca");
        // 13288 frames: three full segments make 12288, and the last 1000 open the fourth.
        const std::vector<int16_t> song = Ramp(3 * kSegment + 1000);
        Script script;
        script.attacca = attacca;
        ScriptedPlayer player({song}, script);
        OutputRig rig(attacca ? "end_attacca" : "end_plain", Format(kRate), player);
        rig.PlayToStop();

        const std::vector<std::string> events = player.Events();
        // The output asks for a next song even though there is none, and the run must then end
        // just as without attacca.
        EXPECT_EQ(player.Count("LoadNextSongAttacca"), attacca ? 1 : 0);
        EXPECT_EQ(player.Count("NotifyApproachingStop"), 1);
        EXPECT_LT(IndexOf(events, "NotifyApproachingStop"), IndexOf(events, "PauseAndClearApproachingStop"));
        EXPECT_EQ(player.Count("NotifyOutputHasStopped"), 1);
        EXPECT_FALSE(rig.Output().GetOutputIsRunning());

        const std::vector<int16_t> captured = rig.Capture();
        EXPECT_TRUE(Plays(captured, song));
        // The fourth segment went out whole: 1000 frames of audio, 3096 of silence.
        ASSERT_GE(captured.size(), 4u * kSegment * 2);
        // Checks up to the end of the capture, so further segments that the device played before
        // it stopped must be silent too.
        EXPECT_TRUE(AllZero(captured, 3 * kSegment + 1000, captured.size() / 2));
        EXPECT_EQ(player.Count("PauseAndClearApproachingStop"), 1);
    }
}

TEST(AudioSampleOutput, AnAttaccaSongContinuesIntoTheNextWithoutSilence)
{
    // The seam falls inside a segment: the fourth takes 1000 frames of the first song and 3096 of
    // the second, whose other 1904 frames go into the fifth.
    const std::vector<int16_t> first = Ramp(3 * kSegment + 1000);
    const std::vector<int16_t> second = Ramp(5000, 20000);
    Script script;
    script.attacca = true;
    ScriptedPlayer player({first, second}, script);
    OutputRig rig("attacca", Format(kRate), player);
    rig.PlayToStop();
    // One load and one stop notice for two songs: the end of the first brings the load, the end of
    // the second the notice.
    EXPECT_EQ(player.Count("LoadNextSongAttacca"), 1);
    EXPECT_EQ(player.Count("NotifyApproachingStop"), 1);

    const std::vector<int16_t> captured = rig.Capture();
    EXPECT_TRUE(Plays(captured, first));
    // Half the sample count is the frame where the first song ends, 13288. Looking for the second
    // song at exactly that frame makes a gap or overlap of even one frame fail.
    EXPECT_TRUE(Plays(captured, second, first.size() / 2));
    EXPECT_TRUE(AllZero(captured, (first.size() + second.size()) / 2, captured.size() / 2));
}

TEST(AudioSampleOutput, ACaesuraSilencesTheSegmentStopsAndSkipsTheNextStopNotice)
{
    // silentFrom is the first frame without audio. A caesura pending before a fill silences that
    // whole segment, so sound ends at 12288, after the three already queued. One at frame 13288
    // lets the fourth segment keep its first 1000 frames.
    const struct {
        int64_t caesuraAt; // -1: pending when the fill begins
        size_t silentFrom;
        int approaching;   // a caesura reached in the middle of a fill ends like a song
    } cases[] = {{-1, 3 * kSegment, 0}, {3 * kSegment + 1000, 3 * kSegment + 1000, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caesuraAt);
        const std::vector<int16_t> song = Ramp(20 * kSegment);
        Script script;
        script.loop = true; // the device plays on as fast as it is filled until it is stopped
        script.caesuraAt = c.caesuraAt;
        ScriptedPlayer player({song}, script);
        OutputRig rig("caesura_" + std::to_string(c.caesuraAt), Format(kRate), player);
        AudioSampleOutputImpl& output = rig.Output();
        // Must come before PendCaesura: the first three segments have to hold audio already, so
        // that the pending caesura meets the fourth.
        output.FillOutputBuffers();
        if (c.caesuraAt < 0)
            player.PendCaesura();
        output.Start();
        player.WaitUntil([&] { return player.Count("OnCaesuraStop") == 1; }, "the caesura's stop");
        // Waits until the stop begun by the caesura is complete, so that the counts below are
        // final. The two together pause the player once.
        output.Stop(true);
        EXPECT_EQ(player.Count("PauseAndClearApproachingStop"), 1);
        EXPECT_EQ(player.Count("NotifyApproachingStop"), c.approaching);
        EXPECT_EQ(player.Count("GUINotifyCaesura"), c.approaching);
        // The caesura's own stop is not reported as an ordinary one.
        EXPECT_EQ(player.Count("NotifyOutputHasStopped"), 0);
        EXPECT_FALSE(output.GetOutputIsRunning());

        // The first ordinary stop after the caesura is not told, the second is.
        for (int expected : {0, 1}) {
            // Taken before the fill, which alone reads three segments. Going beyond read + 12288
            // needs a fourth, and room for that appears only once the device has played one.
            const int64_t read = player.FramesRead();
            output.FillOutputBuffers();
            output.Start();
            player.WaitUntil([&] { return player.FramesRead() > read + 3 * kSegment; },
                             "a segment to play after the caesura");
            EXPECT_TRUE(output.Stop(true));
            // The count runs on over both rounds: still 0 after the first stop, 1 after the
            // second.
            EXPECT_EQ(player.Count("NotifyOutputHasStopped"), expected);
        }
        // The audio stops at the caesura; after silence (the played-out segments,
        // as far as the device got before it stopped) it goes on from there.
        const std::vector<int16_t> captured = rig.Capture();
        EXPECT_TRUE(Plays(captured, std::vector<int16_t>(song.begin(), song.begin() + c.silentFrom * 2)));
        size_t resumed = c.silentFrom;
        // Looks at the first sample of each frame only, to find where sound returns; the next
        // check covers both channels of the silence found.
        while (resumed * 2 < captured.size() && captured[resumed * 2] == 0)
            ++resumed;
        EXPECT_TRUE(AllZero(captured, c.silentFrom, resumed));
        EXPECT_LE(resumed - c.silentFrom, 3 * kSegment); // never more than the ring
        // The song must go on from the very frame where it fell silent, 12288 or 13288, with
        // nothing skipped or repeated. One segment is compared.
        const auto next = song.begin() + static_cast<std::ptrdiff_t>(c.silentFrom * 2);
        EXPECT_TRUE(Plays(captured, std::vector<int16_t>(next, next + kSegment * 2), resumed));
    }
}

TEST(AudioSampleOutput, AFailingReadIsTriedSevenTimesWithResetsTakingTurnsAcrossReads)
{
    // failingReads numbers the player's read calls from 1. With calls 1 to 7 failing, seven tries
    // have six resets between them, and the seventh failure is final.
    const struct {
        std::set<int> failingReads;
        std::vector<std::string> resets;
        std::string recoveries;
        bool unrecoverable;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6, 7},
         {"ResetForRecovery", "ResetForRecoveryAdvance", "ResetForRecovery", "ResetForRecoveryAdvance",
          "ResetForRecovery", "ResetForRecoveryAdvance"},
         "Attempting recovery at 0\nAttempting recovery at 0\nAttempting recovery at 0\n"
         "Attempting recovery at 0\nAttempting recovery at 0\nAttempting recovery at 0\n",
         true},
        // The second failing read, at frame 1000, continues the turns.
        {{1, 3}, {"ResetForRecovery", "ResetForRecoveryAdvance"},
         "Attempting recovery at 0\nAttempting recovery at 1000\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failingReads.size());
        Script script;
        script.failingReadCalls = c.failingReads;
        // Splits a segment over several reads. In the second case call 1 fails and is reset, call
        // 2 delivers frames 0 to 999, and call 3 fails at frame 1000, where the advancing reset is
        // next in turn.
        script.mostFramesPerRead = 1000;
        ScriptedPlayer player({Ramp(10 * kSegment)}, script);
        OutputRig rig("recovery_" + std::to_string(c.failingReads.size()), Format(kRate), player,
                      OutputRig::Clock::Real);
        // Has to exist before the fill, as does the capture of stdout, since the errors are raised
        // during FillOutputBuffers. The output is never started here.
        UnrecoverableErrors errors;
        testing::internal::CaptureStdout();
        rig.Output().FillOutputBuffers();
        const std::string console = audio_test::WithoutPriorityNotice(testing::internal::GetCapturedStdout());

        std::vector<std::string> resets;
        for (const std::string& event : player.Events()) {
            // A prefix test, so that both kinds of reset are kept in the order they happened.
            if (event.rfind("ResetForRecovery", 0) == 0)
                resets.push_back(event);
        }
        EXPECT_EQ(resets, c.resets);
        EXPECT_EQ(player.Count("ReadFailed"), static_cast<int>(c.failingReads.size()));
        if (c.unrecoverable) {
            // The console gets the text of the exception, while the error shown elsewhere is a
            // general one without it.
            EXPECT_EQ(console, c.recoveries + "Unrecoverable std::exception: read failed\n");
            EXPECT_EQ(errors.Texts(), std::vector<std::string>{"Unrecoverable error in audio."});
        } else {
            EXPECT_EQ(console, c.recoveries);
            EXPECT_TRUE(errors.Texts().empty());
            // 12288 frames: the two recoveries neither cost a segment nor leave one short.
            EXPECT_EQ(player.FramesRead(), 3 * kSegment); // every segment filled
        }
    }
}

TEST(AudioSampleOutput, RecoveryEndsAtOnceAtTheEndOfTheSong)
{
    // The end of the song can show itself in the failing read or in the reset that follows it.
    // Either way there is no second try.
    for (const bool fromTheReset : {false, true}) {
        SCOPED_TRACE(fromTheReset ? "from the reset" : "from the read");
        Script script;
        script.failingReadCalls = {1};
        script.readThrowsEndOfSong = !fromTheReset;
        script.recoveryReachesEndOfSong = fromTheReset;
        ScriptedPlayer player({Ramp(10 * kSegment)}, script);
        OutputRig rig(fromTheReset ? "end_reset" : "end_read", Format(kRate), player, OutputRig::Clock::Real);
        UnrecoverableErrors errors;
        testing::internal::CaptureStdout();
        rig.Output().FillOutputBuffers();
        const std::string console = audio_test::WithoutPriorityNotice(testing::internal::GetCapturedStdout());

        EXPECT_EQ(player.Count("ReadFailed"), 1);
        // A read that reports the end leads to no reset at all, so the console shows no recovery
        // attempt in that case.
        EXPECT_EQ(player.Count("ResetForRecovery"), fromTheReset ? 1 : 0);
        EXPECT_EQ(player.Count("ResetForRecoveryAdvance"), 0);
        const std::string unrecoverable = "Unrecoverable std::exception: recovery reached the end of the song\n";
        EXPECT_EQ(console, fromTheReset ? "Attempting recovery at 0\n" + unrecoverable
                                        : "recovery reached the end of the song\n" + unrecoverable);
        EXPECT_EQ(errors.Texts(), std::vector<std::string>{"Unrecoverable error in audio."});
    }
}

TEST(AudioSampleOutput, AStopReturnsAtOnceWhenNotRunningAndASecondStopWaitsForTheFirst)
{
    Script script;
    script.loop = true;
    ScriptedPlayer player({Ramp(kSegment)}, script);
    OutputRig rig("two_stops", Format(kRate), player);
    AudioSampleOutputImpl& output = rig.Output();
    // Before any start there is nothing to stop: both kinds succeed and leave the player alone.
    EXPECT_TRUE(output.Stop(true));
    EXPECT_TRUE(output.Stop(false));
    EXPECT_EQ(player.Count("PauseAndClearApproachingStop"), 0);

    output.FillOutputBuffers();
    output.Start();
    EXPECT_TRUE(output.GetOutputShouldRun());
    // More than 16384 frames lies beyond the 12288 that the fill reads ahead, so the device is
    // known to be playing when the stops come.
    player.WaitUntil([&] { return player.FramesRead() > 4 * kSegment; });
    output.Stop(false); // the device plays out what is queued
    EXPECT_TRUE(output.Stop(true));
    EXPECT_FALSE(output.GetOutputIsRunning());
    EXPECT_FALSE(output.GetOutputShouldRun());
    // Two overlapping stops count as one: a single pause and a single notice.
    EXPECT_EQ(player.Count("PauseAndClearApproachingStop"), 1);
    EXPECT_EQ(player.Count("NotifyOutputHasStopped"), 1);
}

TEST(AudioSampleOutput, ContentOfAnotherFormatIsDescribed)
{
    ScriptedPlayer player({Ramp(kSegment)}, Script{});
    OutputRig rig("formats", Format(44100), player, OutputRig::Clock::Real);
    // Each case differs from the output in one property at most, so the order of the checks is
    // left open. Rates are shown in kHz with one decimal.
    const struct {
        vell_audio::AudioSampleContent content;
        const char* message;
    } cases[] = {
        {Format(48000), "Output expected sample rate 44.1 kHz but content is 48.0 kHz."},
        {Format(44100, 2, 8), "Output expected 16 bits per channel but content has 8 bits per channel."},
        {Format(44100, 1), "Output expected 2 audio channels but content has 1 channels."},
        {Format(44100), "unchanged"},
    };
    for (const auto& c : cases) {
        // Doubles as a marker: compatible content must return true and leave the text untouched,
        // which the last case expects.
        std::string message = "unchanged";
        EXPECT_EQ(rig.Output().IsCompatibleWithContent(c.content, message), std::string(c.message) == "unchanged");
        EXPECT_EQ(message, c.message);
    }
}

TEST(AudioSampleOutput, OnlySixteenBitStereoContentIsAccepted)
{
    ScriptedPlayer player({Ramp(kSegment)}, Script{});
    const struct {
        vell_audio::AudioSampleContent content;
        const char* message;
    } cases[] = {
        {Format(44100, 1), "Output expected 2 audio channels but content has 1 channels."},
        {Format(44100, 2, 8), "Output expected 16 bits per channel but content has 8 bits per channel."},
    };
    for (const auto& c : cases) {
        try {
            // The constructor itself must refuse, with the same wording as
            // IsCompatibleWithContent. Reaching the next line means it accepted the content.
            AudioSampleOutputImpl output(c.content, player, nullptr);
            ADD_FAILURE() << "accepted " << c.message;
        } catch (const vell_audio::VELLAudioError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(AudioSampleOutput, SeeksStartsAndStopsFromThreeThreadsNeverDeadlock)
{
    Script script;
    script.loop = true;
    ScriptedPlayer player({Ramp(20 * kSegment)}, script);
    OutputRig rig("three_threads", Format(kRate), player, OutputRig::Clock::Real);
    AudioSampleOutputImpl& output = rig.Output();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    const auto running = [&] { return std::chrono::steady_clock::now() < end; };
    // Atomic because the deadlock message may read them while the threads are still counting.
    std::atomic<int> seeks{0}, starts{0}, stops{0};
    std::mutex doneMutex;
    std::condition_variable doneChanged;
    int done = 0;
    const auto finished = [&] {
        {
            std::lock_guard<std::mutex> lock(doneMutex);
            ++done;
        }
        doneChanged.notify_all();
    };

    std::thread seeker([&] {
        // Steps by 777 frames and wraps within the song's 81920: after 81585 comes 442. Every seek
        // thus has a valid target, mostly in the middle of a segment.
        for (int64_t frame = 0; running(); frame = (frame + 777) % (20 * kSegment)) {
            // The player takes its seek lock before the output's seek flag.
            std::lock_guard<std::recursive_mutex> seekLock(player.GetSeekLock());
            // Raised before the seek and cleared after it, so that it covers the whole move. Each
            // path that sets the flag must clear it again.
            kit::Flag& flag = output.SetAndRetrieveSeekFlag();
            player.SeekTo(frame);
            flag.Clear();
            ++seeks;
        }
        finished();
    });
    // Fills and starts whether or not the output is already running, and a stop or seek may fall
    // between the two calls.
    std::thread starter([&] {
        while (running()) {
            output.FillOutputBuffers();
            output.Start();
            ++starts;
        }
        finished();
    });
    std::thread stopper([&] {
        // Alternates between stops that play out the queue and stops that wait.
        for (bool wait = false; running(); wait = !wait) {
            output.Stop(wait);
            ++stops;
        }
        finished();
    });
    {
        // Two seconds of work: a minute means the threads wait for one another.
        // They cannot be joined then, so the run ends here with a message
        // rather than at the suite's time limit without one.
        std::unique_lock<std::mutex> lock(doneMutex);
        // The predicate is checked before sleeping, so threads that finished early are not missed.
        // The lock is held again when the message reads done.
        if (!doneChanged.wait_for(lock, std::chrono::minutes(1), [&] { return done == 3; })) {
            std::fprintf(stderr, "deadlock: %d of 3 threads ended after %d seeks, %d starts, %d stops\n", done,
                         seeks.load(), starts.load(), stops.load());
            std::abort();
        }
    }
    // Joined even though all have reported: a thread may still be inside notify_all, and the
    // condition variable must outlive that call.
    seeker.join();
    starter.join();
    stopper.join();
    // The threads may have left the output running or stopped; the call must succeed in both
    // cases.
    EXPECT_TRUE(output.Stop(true));
    // Guards against an empty success, where a thread never got round to its work.
    EXPECT_GT(seeks.load(), 0);
    EXPECT_GT(starts.load(), 0);
    EXPECT_GT(stops.load(), 0);
}

TEST(AudioSampleOutput, APausedOutputStopsResumesAndSeeksWithoutHanging)
{
    enum class Then { PlayOutStop, WaitingStop, Resume, SeekAndResume };
    const struct {
        Then then;
        const char* name;
    } cases[] = {{Then::PlayOutStop, "stop(false)"},
                 {Then::WaitingStop, "stop(true)"},
                 {Then::Resume, "start"},
                 {Then::SeekAndResume, "seek, start"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Script script;
        script.loop = true;
        ScriptedPlayer player({Ramp(20 * kSegment)}, script);
        OutputRig rig(std::string("paused_") + std::to_string(static_cast<int>(c.then)), Format(kRate), player,
                      OutputRig::Clock::Real);
        AudioSampleOutputImpl& output = rig.Output();
        // Belongs after a Start only: a paused output reads nothing more, so the count would not
        // move.
        const auto playsOn = [&] {
            const int64_t read = player.FramesRead();
            player.WaitUntil([&] { return player.FramesRead() > read + kSegment; }); // a segment has played
        };
        std::mutex doneMutex;
        std::condition_variable doneChanged;
        const char* step = "start";
        bool done = false;
        // Records the step under the lock because the main thread prints it when time runs out.
        // The notification only wakes that thread to find done still false; the minute is not
        // started afresh.
        const auto reach = [&](const char* next) {
            {
                std::lock_guard<std::mutex> lock(doneMutex);
                step = next;
            }
            doneChanged.notify_all();
        };
        // This and noticesOfPause are written by the other thread without a lock and read only
        // after the join, which orders the accesses.
        bool stoppedAtOnce = false;
        int noticesOfPause = 0;
        std::thread operatorThread([&] {
            output.FillOutputBuffers();
            output.Start();
            playsOn();
            reach("pause");
            output.Pause();
            // A paused output still counts as running, and no stop has been reported.
            EXPECT_TRUE(output.GetOutputIsRunning());
            noticesOfPause = player.Count("NotifyOutputHasStopped");
            reach(c.name);
            switch (c.then) {
            case Then::PlayOutStop:
            case Then::WaitingStop:
                // Stop(false) must succeed here as well, although a paused device plays nothing
                // out by itself.
                stoppedAtOnce = output.Stop(c.then == Then::WaitingStop);
                break;
            case Then::SeekAndResume: {
                std::lock_guard<std::recursive_mutex> seekLock(player.GetSeekLock());
                kit::Flag& flag = output.SetAndRetrieveSeekFlag();
                player.SeekTo(5 * kSegment);
                flag.Clear();
            }
                // The block above has ended, so the seek lock is released before Start is called.
                [[fallthrough]];
            case Then::Resume:
                output.Start();
                playsOn();
                break;
            }
            // Whatever came before, the output stops, starts again and stops.
            reach("stop after it");
            // After the two stop cases the output is already stopped and these calls change
            // nothing. After a resume they make the first real stop.
            output.Stop(false);
            EXPECT_TRUE(output.Stop(true));
            reach("start again");
            output.FillOutputBuffers();
            output.Start();
            playsOn();
            reach("last stop");
            EXPECT_TRUE(output.Stop(true));
            std::lock_guard<std::mutex> lock(doneMutex);
            done = true;
            doneChanged.notify_all();
        });
        {
            // A few hundred milliseconds of work: a minute means a hang, which
            // cannot be joined, so the run ends here with a message.
            std::unique_lock<std::mutex> lock(doneMutex);
            if (!doneChanged.wait_for(lock, std::chrono::minutes(1), [&] { return done; })) {
                std::fprintf(stderr, "deadlock after pause, then %s: stuck at %s\n", c.name, step);
                std::abort();
            }
        }
        operatorThread.join();
        EXPECT_EQ(noticesOfPause, 0);
        // Only these two cases set stoppedAtOnce; in the others it keeps its initial false.
        if (c.then == Then::PlayOutStop || c.then == Then::WaitingStop) {
            EXPECT_TRUE(stoppedAtOnce);
        }
        EXPECT_FALSE(output.GetOutputIsRunning());
        // Two in every case: one stop before the second start, whether at the switch or just after
        // it, and the last stop.
        EXPECT_EQ(player.Count("PauseAndClearApproachingStop"), 2);
        EXPECT_EQ(player.Count("NotifyOutputHasStopped"), 2);
    }
}
