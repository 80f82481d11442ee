// The ALSA backend on a real sound server (a private PulseAudio with a null
// sink, reached through ALSA's "pulse" device), in real time.
#include "ChildProcess.h"
#include "MachineWatch.h"
#include "OnsetFinder.h"
#include "OwnEvidence.h"
#include "PulseNullSink.h"
#include "SinkCapture.h"
#include "UndisturbedRun.h"

#include "pcm/Device.h"

#include "kit/ThreadExceptionLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <csignal>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kRate = pcm_test::PulseNullSink::kRate;
constexpr uint32_t kBurstSpacing = kRate / 4;
constexpr uint32_t kBurstFrames = 200;

std::string Artifact(const std::string& name)
{
    return std::string(VELL_TEST_ARTIFACTS_DIR) + "/pcm/" + name;
}

// A burst of a 1 kHz tone at every multiple of kBurstSpacing frames from the
// stream's first frame, silence between; counts the frames it renders and can
// stall the render thread on purpose at given frames, noting how late the thread
// woke from each stall. A resting one renders silence only, as a synthesizer with
// nothing to play.
class BurstSource final : public pcm::RenderSource {
public:
    explicit BurstSource(std::vector<uint64_t> stallsAt = {}, std::chrono::milliseconds stall = {},
                         bool resting = false)
        : stallsAt_(std::move(stallsAt)), stall_(stall), resting_(resting)
    {
    }

    bool Resting() override { return resting_; }

    void Render(int16_t* dst, uint32_t frames, int64_t) override
    {
        if (next_ < stallsAt_.size() && rendered_ >= stallsAt_[next_]) {
            ++next_;
            const auto until = std::chrono::steady_clock::now() + stall_;
            std::this_thread::sleep_until(until);
            lateWakeUp_ = std::max(lateWakeUp_.load(), (std::chrono::steady_clock::now() - until).count());
        }
        for (uint32_t i = 0; i < frames; ++i) {
            const uint64_t at = (rendered_ + i) % kBurstSpacing;
            const auto sample = at < kBurstFrames && !resting_
                                    ? static_cast<int16_t>(12000 * std::sin(2 * M_PI * 1000.0 * at / kRate + 0.5))
                                    : int16_t{0};
            dst[2 * i] = sample;
            dst[2 * i + 1] = sample;
        }
        rendered_ += frames;
    }

    uint64_t Rendered() const { return rendered_; }
    // The most the render thread woke after the end of a stall (nanoseconds).
    int64_t LateWakeUp() const { return lateWakeUp_; }

private:
    std::vector<uint64_t> stallsAt_;
    std::chrono::milliseconds stall_;
    const bool resting_;
    size_t next_ = 0;
    std::atomic<uint64_t> rendered_{0};
    std::atomic<int64_t> lateWakeUp_{0};
};

}  // namespace

// The device's frames reach the sink one after another, at the pace of the device's clock.
// A dry spell of the stream, on the device or in the server, and a pace other than the
// clock's are faults of ours: only what the machine showed sets a run aside.
TEST(PulseRig, TheDevicesFramesReachTheSinkWithoutGapsOrRepeats)
{
    pcm_test::PulseNullSink sink;
    std::vector<size_t> onsets;
    uint64_t rendered = 0;
    double seconds = 0;
    pcm_test::OwnEvidence own;
    const std::string disturbed = pcm_test::RunUndisturbed(4, [&](int run) {
        pcm_test::SinkCapture capture(sink, Artifact("frames-" + std::to_string(run) + ".raw"));
        const pcm_test::MachineWatch watch;
        std::unique_ptr<pcm::Device> device;
        EXPECT_EQ(pcm::Device::Open("pulse", device), 0);
        if (!device)
            return pcm_test::Disturbances{};
        BurstSource source;
        std::unique_ptr<pcm::PullStream> stream;
        EXPECT_EQ(device->CreatePullStream(pcm::Format{kRate, 2, 16}, source, stream), 0);
        const uint64_t serverUnderruns = sink.Underruns();
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(stream->Start(), 0);
        const uint64_t atOneSecond = [&] {
            std::this_thread::sleep_until(started + std::chrono::seconds(1));
            return source.Rendered();
        }();
        std::this_thread::sleep_until(started + std::chrono::seconds(4));
        rendered = source.Rendered() - atOneSecond;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() - 1.0;
        own = {};
        own.serverUnderruns = sink.Underruns() - serverUnderruns;
        EXPECT_EQ(stream->Stop(), 0);
        stream.reset();
        own.underruns = device->GetUnderruns().count;
        device.reset();
        onsets = pcm_test::FindOnsets(capture.Stop(), 3000, kBurstSpacing / 2);
        return watch.Seen(capture.LostSound());
    });
    VELL_EXPECT_MEASURED(disturbed);
    EXPECT_EQ(pcm_test::Faults(own), "");
    // The device's clock sets the pace: a second of frames a second, give or take
    // where each end fell in the 40 ms buffer. A server that falls behind takes less.
    EXPECT_NEAR(static_cast<double>(rendered) / kRate, seconds, 0.05) << "seconds of sound taken in " << seconds << " s";
    ASSERT_GE(onsets.size(), 12u);
    for (size_t i = 1; i < onsets.size(); ++i)
        EXPECT_EQ(onsets[i] - onsets[i - 1], kBurstSpacing) << "burst " << i;
}

// A stream that rests (a synthesizer with nothing to play) runs dry on a busy machine
// unheard: its underruns are counted, but not logged. The stalls are a fault of the
// render thread, that is of the code under test: a run counts, its dry spells are named
// as faults, unless the machine showed itself disturbed (the render thread woke late
// from a stall, a probe thread woke late, the processors were busy, the recorder lost
// sound). The device's own count and log are what is measured.
TEST(PulseRig, StallsOfTheRenderThreadAreCountedAndLoggedOncePerBurst)
{
    // Two stalls 0.2 s apart, then one 2.5 s later.
    const std::vector<uint64_t> stalls = {kRate, kRate + kRate / 5, 3 * kRate + kRate / 2};
    for (const bool resting : {false, true}) {
        SCOPED_TRACE(resting ? "resting" : "sounding");
        pcm_test::PulseNullSink sink;
        pcm::Underruns underruns;
        uint64_t lines = 0;
        pcm_test::OwnEvidence own;
        const std::string disturbed = pcm_test::RunUndisturbed(4, [&](int run) {
            pcm_test::SinkCapture capture(sink, Artifact("stalls-" + std::to_string(run) + ".raw"));
            const pcm_test::MachineWatch watch;
            const std::string log = Artifact("stalls.log");
            std::filesystem::create_directories(std::filesystem::path(log).parent_path());
            std::filesystem::remove(log);
            kit::SetThreadExceptionLogPath(log);
            std::unique_ptr<pcm::Device> device;
            EXPECT_EQ(pcm::Device::Open("pulse", device), 0);
            if (!device)
                return pcm_test::Disturbances{};
            BurstSource source(stalls, std::chrono::milliseconds(300), resting);
            std::unique_ptr<pcm::PullStream> stream;
            EXPECT_EQ(device->CreatePullStream(pcm::Format{kRate, 2, 16}, source, stream), 0);
            if (!stream)
                return pcm_test::Disturbances{};
            const uint64_t serverBefore = sink.Underruns();
            EXPECT_EQ(stream->Start(), 0);
            // Until a second after the last stall, however slow a busy server plays.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (source.Rendered() < 9 * kRate / 2 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ(stream->Stop(), 0);
            kit::SetThreadExceptionLogPath("");
            underruns = device->GetUnderruns();
            own = {};
            own.underruns = underruns.count;
            own.serverUnderruns = sink.Underruns() - serverBefore;
            std::ifstream in(log);
            lines = 0;
            for (std::string line; std::getline(in, line);) {
                EXPECT_NE(line.find("Sound output \"pulse\" ran out of sound (underrun); playback goes on"),
                          std::string::npos)
                    << line;
                ++lines;
            }
            capture.Stop();
            pcm_test::Disturbances seen = watch.Seen(capture.LostSound());
            seen.lateWakeUp = std::max(seen.lateWakeUp, source.LateWakeUp());
            return seen;
        });
        VELL_EXPECT_MEASURED(disturbed);

        // Lower bounds: a loaded machine may add underruns of its own.
        EXPECT_GE(underruns.bursts, 2u);
        EXPECT_GT(underruns.count, underruns.bursts) << "the two stalls 0.2 s apart are one burst";
        EXPECT_GE(underruns.frames, 2u * 200 * kRate / 1000);
        EXPECT_EQ(lines, resting ? 0u : underruns.bursts);
        // The server says so too. Both are faults of the code under test, which the
        // real-time tests fail on.
        EXPECT_GE(own.serverUnderruns, 2u);
        const std::string faults = pcm_test::Faults(own);
        EXPECT_NE(faults.find("the sound device ran dry"), std::string::npos) << faults;
        EXPECT_NE(faults.find("the sound server's stream ran dry"), std::string::npos) << faults;
    }
}

// The recorder's file is emptied before it starts: a capture that took the
// earlier run's recording for its own start would return at once, before the
// server records anything, and the sound played then would be lost from it.
TEST(PulseRig, ACaptureOverAnEarlierRecordingHoldsOnlyItsOwnSound)
{
    pcm_test::PulseNullSink sink;
    const std::string path = Artifact("earlier.raw");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        std::ofstream earlier(path, std::ios::binary | std::ios::trunc);
        const std::vector<int16_t> loud(2 * kRate, 12000);
        earlier.write(reinterpret_cast<const char*>(loud.data()), static_cast<std::streamsize>(loud.size() * 2));
    }
    pcm_test::SinkCapture capture(sink, path);
    const std::vector<int16_t> samples = capture.Stop();
    ASSERT_FALSE(samples.empty()) << "the capture returned before its recorder recorded";
    EXPECT_EQ(std::count(samples.begin(), samples.end(), int16_t{0}), static_cast<std::ptrdiff_t>(samples.size()))
        << "the earlier recording is still there";
}

// A recorder that is held up when the capture ends loses what the server kept
// for it, without a word (a hold-up in the middle loses nothing: the server
// queues many seconds for it). The capture counts its frames against the
// sink's time and sets such a run aside, while an undisturbed one counts.
TEST(PulseRig, ARecorderThatLostSoundSetsTheRunAside)
{
    struct Case {
        const char* name;
        bool stopped;
        const char* reason;
    };
    for (const Case& c : {Case{"undisturbed", false, ""}, Case{"stopped", true, "the recorder lost sound"}}) {
        SCOPED_TRACE(c.name);
        pcm_test::PulseNullSink sink;
        const std::string disturbed = pcm_test::RunUndisturbed(1, [&](int) {
            pcm_test::SinkCapture capture(sink, Artifact(std::string("lost-") + c.name + ".raw"));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (c.stopped)
                kill(capture.RecorderPid(), SIGSTOP);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            // Still stopped, the recorder cannot take its last second before it is ended.
            capture.Stop();
            return pcm_test::Disturbances{capture.LostSound()};
        });
        if (*c.reason == '\0')
            EXPECT_EQ(disturbed, "");
        else
            EXPECT_NE(disturbed.find(std::string("run 1: ") + c.reason), std::string::npos) << disturbed;
    }
}

TEST(PulseRig, AServerThatCannotStartFailsTheTestWithTheReason)
{
    const char* before = std::getenv("PULSE_SERVER");
    const std::string server = before != nullptr ? before : "";
    try {
        pcm_test::PulseNullSink sink("sink_name=tessaly_test rate=0");
        FAIL() << "the server started";
    } catch (const std::runtime_error& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("Cannot start the PulseAudio test server: the server has no sink tessaly_test\n", 0), 0u)
            << text;
        EXPECT_NE(text.find("Failed to load module \"module-null-sink\""), std::string::npos) << text;
    }
    const char* after = std::getenv("PULSE_SERVER");
    EXPECT_EQ(after != nullptr ? after : "", server) << "the server's name is left behind";
}

// A server gone in the middle of a test: the recorder that cannot reach it says so, with
// the end of the server's log, rather than only its own "Connection refused".
TEST(PulseRig, ARecorderThatCannotReachTheServerSaysWhetherItStillRuns)
{
    pcm_test::PulseNullSink sink;
    pcm_test::ChildProcess exit({"pactl", "-s", sink.Server(), "exit"}, sink.Environment(), "", "");
    ASSERT_EQ(exit.Wait(10), 0);
    try {
        pcm_test::SinkCapture capture(sink, Artifact("gone.raw"));
        FAIL() << "the recorder started";
    } catch (const std::runtime_error& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("the recorder of the PulseAudio test server did not start"), std::string::npos) << text;
        EXPECT_NE(text.find("the server has ended with status 0; the end of its log:\n"), std::string::npos) << text;
    }
}

// A sound server may start to play a new stream some periods after the stream's first frames
// filled it: until then the device makes no room, and the time its delay gave for its last
// frame passes with nothing lost. That is no underrun, and no "ran out of sound" is logged.
// Several new streams, one after another, on a server with no recorder (its sink then idles
// on long blocks and is slowest to start a stream). A dry spell the server reports is a
// fault of ours too: only the machine sets a run aside.
TEST(PulseRig, AStreamThatTheServerStartsLateHasNoUnderrun)
{
    constexpr int kStreams = 4;
    pcm_test::PulseNullSink sink;
    const std::string log = Artifact("late-start.log");
    std::filesystem::create_directories(std::filesystem::path(log).parent_path());
    std::vector<uint64_t> underruns;
    uint64_t serverUnderruns = 0;
    const std::string disturbed = pcm_test::RunUndisturbed(3, [&](int) {
        const pcm_test::MachineWatch watch;
        underruns.clear();
        std::filesystem::remove(log);
        kit::SetThreadExceptionLogPath(log);
        const uint64_t serverBefore = sink.Underruns();
        for (int i = 0; i < kStreams; ++i) {
            std::unique_ptr<pcm::Device> device;
            EXPECT_EQ(pcm::Device::Open("pulse", device), 0);
            if (!device)
                break;
            BurstSource source;
            std::unique_ptr<pcm::PullStream> stream;
            EXPECT_EQ(device->CreatePullStream(pcm::Format{kRate, 2, 16}, source, stream), 0);
            if (!stream)
                break;
            EXPECT_EQ(stream->Start(), 0);
            // A fifth of a second of sound, however slowly the server starts the stream.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (source.Rendered() < kRate / 5 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_EQ(stream->Stop(), 0);
            stream.reset();
            underruns.push_back(device->GetUnderruns().count);
        }
        kit::SetThreadExceptionLogPath("");
        serverUnderruns = sink.Underruns() - serverBefore;
        return watch.Seen();
    });
    VELL_EXPECT_MEASURED(disturbed);
    EXPECT_EQ(underruns, std::vector<uint64_t>(kStreams, 0)) << "the device's underruns, stream by stream";
    EXPECT_EQ(serverUnderruns, 0u) << "the server's dry spells of the streams";
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "");
}
