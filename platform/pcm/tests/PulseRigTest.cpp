// The ALSA backend on a real sound server (a private PulseAudio with a null
// sink, reached through ALSA's "pulse" device), in real time.
#include "ChildProcess.h"
#include "MachineWatch.h"
#include "NoteTiming.h"
#include "OnsetFinder.h"
#include "OwnEvidence.h"
#include "PulseNullSink.h"
#include "SinkCapture.h"
#include "UndisturbedRun.h"

#include "pcm/Device.h"

#include "kit/ThreadExceptionLog.h"
#include "sys/SteadyTimeSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <mutex>
#include <optional>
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
// nothing to play; a steady one the tone without a break.
class BurstSource final : public pcm::RenderSource {
public:
    enum class Sound { Bursts, Resting, Steady };

    explicit BurstSource(std::vector<uint64_t> stallsAt = {}, std::chrono::milliseconds stall = {},
                         Sound sound = Sound::Bursts)
        : stallsAt_(std::move(stallsAt)), stall_(stall), sound_(sound)
    {
    }

    bool Resting() override { return sound_ == Sound::Resting; }

    void Render(int16_t* dst, uint32_t frames, int64_t) override
    {
        if (next_ < stallsAt_.size() && rendered_ >= stallsAt_[next_]) {
            ++next_;
            const auto until = std::chrono::steady_clock::now() + stall_;
            std::this_thread::sleep_until(until);
            lateWakeUp_ = std::max(lateWakeUp_.load(), (std::chrono::steady_clock::now() - until).count());
        }
        for (uint32_t i = 0; i < frames; ++i) {
            // A whole number of the tone's periods lies between two bursts: the tone's phase
            // at a frame is its phase at the frame's place between them.
            const uint64_t at = (rendered_ + i) % kBurstSpacing;
            const bool sounds = sound_ == Sound::Steady || (sound_ == Sound::Bursts && at < kBurstFrames);
            const auto sample =
                sounds ? static_cast<int16_t>(12000 * std::sin(2 * M_PI * 1000.0 * at / kRate + 0.5)) : int16_t{0};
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
    const Sound sound_;
    size_t next_ = 0;
    std::atomic<uint64_t> rendered_{0};
    std::atomic<int64_t> lateWakeUp_{0};
};

constexpr int64_t kMs = 1000000;
// How far a burst placed by the device's time line may be heard from the one latency of
// them all: the line rests on the rooms the device made, a fraction of a millisecond apart.
constexpr double kHeardWithin = 2.0 * kMs;
// The periods that refill a device after it ran dry have no room of their own to rest on:
// they are heard once the device is full again and the sound server next takes from it,
// which it does 1 to 3.3 ms after the line of the later rooms would have them (measured on
// the test's server). Silent, as they were, a burst due in them was not heard at all.
constexpr double kRefillHeardWithin = 5.0 * kMs;
// The device's buffer: the periods placed this long after the end of a stall refill it.
constexpr int64_t kDeviceBuffer = 40 * kMs;

// Places bursts of the tone by the time the device's time line gives each period, as a
// synthesizer places notes: one burst at each time added, and, when told to, one 3 ms
// into the first period of each time line (the stream's first period rendered, and the
// first after the line jumped: the device restarted) and every 97 ms after it. Can stall
// the render thread once, after stallAt frames, noting how late it woke.
class TimedBursts final : public pcm::RenderSource {
public:
    explicit TimedBursts(bool fromEachLine, uint64_t stallAt = 0, std::chrono::milliseconds stall = {})
        : fromEachLine_(fromEachLine), stallAt_(stallAt), stall_(stall)
    {
    }

    // A burst heard at time, on the device's time line.
    void Add(int64_t time)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        due_.push_back(time);
    }

    void Render(int16_t* dst, uint32_t frames, int64_t startTime) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const int64_t end = startTime + static_cast<int64_t>(frames) * kSecond / kRate;
        if (fromEachLine_ && (!expected_ || std::llabs(startTime - *expected_) > kMs)) {
            ++lines_;
            next_ = startTime + 3 * kMs;
        }
        expected_ = end;
        for (; fromEachLine_ && next_ < end; next_ += kEvery)
            due_.push_back(next_);
        for (uint32_t i = 0; i < frames; ++i) {
            const int16_t sample = i < spill_ ? Tone(kBurstFrames - spill_ + i) : int16_t{0};
            dst[2 * i] = sample;
            dst[2 * i + 1] = sample;
        }
        spill_ -= std::min(spill_, frames);
        for (const int64_t time : due_) {
            if (time < startTime || time >= end)
                continue;
            placed_.push_back(time);
            const auto from = static_cast<uint32_t>(((time - startTime) * kRate + kSecond - 1) / kSecond);
            for (uint32_t i = from; i < frames && i < from + kBurstFrames; ++i) {
                dst[2 * i] = Tone(i - from);
                dst[2 * i + 1] = Tone(i - from);
            }
            spill_ = from + kBurstFrames > frames ? from + kBurstFrames - frames : 0;
        }
        due_.erase(std::remove_if(due_.begin(), due_.end(), [end](int64_t time) { return time < end; }), due_.end());
        rendered_ += frames;
        if (stallAt_ > 0 && !stalled_ && rendered_ >= stallAt_) {
            stalled_ = true;
            const auto until = std::chrono::steady_clock::now() + stall_;
            std::this_thread::sleep_until(until);
            lateWakeUp_ = (std::chrono::steady_clock::now() - until).count();
            stallEnded_ = sys::SteadyTimeSource::Instance().Now();
        }
    }

    // When the stall on purpose ended, if it has.
    std::optional<int64_t> StallEnded() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return stallEnded_;
    }
    // The times of the bursts placed, in order.
    std::vector<int64_t> Placed() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return placed_;
    }
    // How many time lines the bursts were placed on.
    int Lines() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    // How late the render thread woke from its stall (nanoseconds).
    int64_t LateWakeUp() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return lateWakeUp_;
    }
    uint64_t Rendered() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return rendered_;
    }

private:
    static constexpr int64_t kSecond = 1000000000;
    static constexpr int64_t kEvery = 97 * kMs;
    static constexpr uint32_t kBurstFrames = 100;

    static int16_t Tone(uint32_t frame)
    {
        return static_cast<int16_t>(12000 * std::sin(2 * M_PI * 1000.0 * frame / kRate + 0.5));
    }

    const bool fromEachLine_;
    const uint64_t stallAt_;
    const std::chrono::milliseconds stall_;
    mutable std::mutex mutex_;
    std::vector<int64_t> due_;
    std::vector<int64_t> placed_;
    std::optional<int64_t> expected_;
    int64_t next_ = 0;
    uint32_t spill_ = 0;
    int lines_ = 0;
    uint64_t rendered_ = 0;
    bool stalled_ = false;
    int64_t lateWakeUp_ = 0;
    std::optional<int64_t> stallEnded_;
};

// The longest run of silent frames between the first sound of a recording and its last
// (nanoseconds): where a steady tone was not heard.
int64_t LongestGap(const std::vector<int16_t>& samples)
{
    const size_t frames = samples.size() / 2;
    const auto silent = [&samples](size_t frame) { return samples[2 * frame] == 0 && samples[2 * frame + 1] == 0; };
    size_t first = 0;
    while (first < frames && silent(first))
        ++first;
    size_t last = frames;
    while (last > first && silent(last - 1))
        --last;
    size_t longest = 0;
    size_t run = 0;
    for (size_t frame = first; frame < last; ++frame) {
        run = silent(frame) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return static_cast<int64_t>(longest) * 1000000000 / kRate;
}

// Where each burst placed was heard against the one latency of them all: why the
// recording does not hold them one to one, or how far the farthest lay.
// refill: whether a burst was placed in the periods that refilled the device after a
// restart, heard within kRefillHeardWithin rather than kHeardWithin.
std::string OffTheirLatency(const std::vector<size_t>& onsets, const std::vector<int64_t>& placed,
                            const std::function<bool(int64_t)>& refill = {})
{
    const pcm_test::HeardNotes heard = pcm_test::PairNotes(onsets, placed, kRate);
    if (!heard.fault.empty())
        return heard.fault;
    std::vector<double> sorted = heard.late;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    std::string off;
    for (size_t i = 0; i < heard.late.size(); ++i) {
        const double within = refill && refill(placed[i]) ? kRefillHeardWithin : kHeardWithin;
        if (std::fabs(heard.late[i] - median) > within)
            off += " burst " + std::to_string(i + 1) + " at " + std::to_string((placed[i] - placed[0]) / kMs) +
                   " ms: " + std::to_string((heard.late[i] - median) / kMs) + " ms;";
    }
    return off.empty() ? "" : "heard off the latency of the others (later is positive):" + off;
}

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
    }, own);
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
            BurstSource source(stalls, std::chrono::milliseconds(300),
                               resting ? BurstSource::Sound::Resting : BurstSource::Sound::Bursts);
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

// Every period a stream's renderer is asked for carries the time it is heard at, from the
// stream's first one and from the first one after the device restarted (here after the
// render thread stalled and the stream ran dry), the refill included: a burst 3 ms into
// each, and every 97 ms after it, is heard at one latency, one in the refill a little
// later. The periods that fill the device before it first plays are silence: a sound
// server plays them as soon as its sink next takes sound, and a play's first stroke
// placed in them was heard up to 9 ms early.
TEST(PulseRig, AStreamsPeriodsAreTimedFromItsFirstOneAndFromTheFirstAfterARestart)
{
    pcm_test::PulseNullSink sink;
    std::vector<int64_t> placed;
    std::vector<size_t> onsets;
    int lines = 0;
    uint64_t underruns = 0;
    std::optional<int64_t> stallEnded;
    const std::string disturbed = pcm_test::RunUndisturbed(3, [&](int run) {
        pcm_test::SinkCapture capture(sink, Artifact("first-periods-" + std::to_string(run) + ".raw"));
        const pcm_test::MachineWatch watch;
        std::unique_ptr<pcm::Device> device;
        EXPECT_EQ(pcm::Device::Open("pulse", device), 0);
        if (!device)
            return pcm_test::Disturbances{};
        TimedBursts source(true, kRate, std::chrono::milliseconds(150));
        std::unique_ptr<pcm::PullStream> stream;
        EXPECT_EQ(device->CreatePullStream(pcm::Format{kRate, 2, 16}, source, stream), 0);
        if (!stream)
            return pcm_test::Disturbances{};
        EXPECT_EQ(stream->Start(), 0);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (source.Rendered() < 5 * kRate / 2 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int64_t stopped = sys::SteadyTimeSource::Instance().Now();
        EXPECT_EQ(stream->Stop(), 0);
        stream.reset();
        underruns = device->GetUnderruns().count;
        device.reset();
        onsets = pcm_test::FindOnsets(capture.Stop(), 3000, 200);
        // The bursts still in the device and the server when it stopped are not heard.
        placed = source.Placed();
        placed.erase(std::remove_if(placed.begin(), placed.end(),
                                    [stopped](int64_t time) { return time > stopped - 100 * kMs; }),
                     placed.end());
        lines = source.Lines();
        stallEnded = source.StallEnded();
        pcm_test::Disturbances seen = watch.Seen(capture.LostSound());
        seen.lateWakeUp = std::max(seen.lateWakeUp, source.LateWakeUp());
        return seen;
    });
    VELL_EXPECT_MEASURED(disturbed);
    EXPECT_GE(underruns, 1u) << "the stall did not make the device run dry";
    EXPECT_GE(lines, 2) << "no burst was placed from the first period after the restart";
    EXPECT_GE(placed.size(), 20u);
    ASSERT_TRUE(stallEnded.has_value()) << "the render thread did not stall";
    const auto inRefill = [end = *stallEnded](int64_t time) { return time >= end && time < end + kDeviceBuffer; };
    EXPECT_EQ(std::count_if(placed.begin(), placed.end(), inRefill), 1) << "no burst was placed in the refill";
    EXPECT_EQ(OffTheirLatency(onsets, placed, inRefill), "");
}

// A steady tone through a stall of the render thread: the stream runs dry, and the gap in
// the recording is the stall's, less the sound the device still held (at least two of its
// periods). The periods that refill the device after it restarted go on with the tone:
// left silent, they added their 40 ms to the dry spell. (Through a stall of more than
// about 100 ms the sound server drops what reaches it after its time for as long as the
// refill lasts, so that the refill is not heard either way.)
TEST(PulseRig, AStallOfTheRenderThreadLeavesAGapNoLongerThanItsOwn)
{
    constexpr auto kStall = std::chrono::milliseconds(50);
    constexpr int64_t kHeld = 20 * kMs;
    pcm_test::PulseNullSink sink;
    int64_t gap = 0;
    uint64_t underruns = 0;
    const std::string disturbed = pcm_test::RunUndisturbed(4, [&](int run) {
        pcm_test::SinkCapture capture(sink, Artifact("tone-gap-" + std::to_string(run) + ".raw"));
        const pcm_test::MachineWatch watch;
        std::unique_ptr<pcm::Device> device;
        EXPECT_EQ(pcm::Device::Open("pulse", device), 0);
        if (!device)
            return pcm_test::Disturbances{};
        BurstSource source({kRate}, kStall, BurstSource::Sound::Steady);
        std::unique_ptr<pcm::PullStream> stream;
        EXPECT_EQ(device->CreatePullStream(pcm::Format{kRate, 2, 16}, source, stream), 0);
        if (!stream)
            return pcm_test::Disturbances{};
        EXPECT_EQ(stream->Start(), 0);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (source.Rendered() < 2 * kRate && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(stream->Stop(), 0);
        stream.reset();
        underruns = device->GetUnderruns().count;
        device.reset();
        gap = LongestGap(capture.Stop());
        pcm_test::Disturbances seen = watch.Seen(capture.LostSound());
        seen.lateWakeUp = std::max(seen.lateWakeUp, source.LateWakeUp());
        return seen;
    });
    VELL_EXPECT_MEASURED(disturbed);
    std::cout << "the gap in the tone: " << static_cast<double>(gap) / kMs << " ms" << std::endl;
    EXPECT_GE(underruns, 1u) << "the stall did not make the device run dry";
    EXPECT_GT(gap, 0) << "the stall left no gap";
    EXPECT_LE(gap, std::chrono::nanoseconds(kStall).count() - kHeld);
}

// A stream on a suspended sink (a desktop server suspends an idle one) is not played: the
// device does not sound until the sink resumes. Once it sounds, bursts placed from then on
// are heard at one latency, the first one too.
TEST(PulseRig, AStreamOnASuspendedSinkSoundsOnlyOnceTheSinkResumes)
{
    constexpr int kBursts = 10;
    pcm_test::PulseNullSink sink;
    bool soundedSuspended = true;
    bool sounded = false;
    std::vector<int64_t> placed;
    std::vector<size_t> onsets;
    const std::string disturbed = pcm_test::RunUndisturbed(3, [&](int run) {
        pcm_test::SinkCapture capture(sink, Artifact("suspended-" + std::to_string(run) + ".raw"));
        const pcm_test::MachineWatch watch;
        sink.SetSuspended(true);
        std::unique_ptr<pcm::Device> device;
        EXPECT_EQ(pcm::Device::Open("pulse", device), 0);
        TimedBursts source(false);
        std::unique_ptr<pcm::PullStream> stream;
        if (device) {
            EXPECT_EQ(device->CreatePullStream(pcm::Format{kRate, 2, 16}, source, stream), 0);
        }
        if (!stream) {
            sink.SetSuspended(false);
            return pcm_test::Disturbances{};
        }
        EXPECT_EQ(stream->Start(), 0);
        // A sink that takes its time to resume.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        soundedSuspended = device->Sounding();
        sink.SetSuspended(false);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!device->Sounding() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sounded = device->Sounding();
        const int64_t now = sys::SteadyTimeSource::Instance().Now();
        for (int k = 0; k < kBursts; ++k)
            source.Add(now + 50 * kMs + k * 97 * kMs);
        while (source.Placed().size() < kBursts && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The last burst reaches the sink.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(stream->Stop(), 0);
        stream.reset();
        device.reset();
        onsets = pcm_test::FindOnsets(capture.Stop(), 3000, 200);
        placed = source.Placed();
        return watch.Seen(capture.LostSound());
    });
    VELL_EXPECT_MEASURED(disturbed);
    EXPECT_FALSE(soundedSuspended) << "the device sounded while its sink was suspended";
    EXPECT_TRUE(sounded) << "the device did not sound within 5 s of the sink's resuming";
    EXPECT_EQ(placed.size(), static_cast<size_t>(kBursts));
    EXPECT_EQ(OffTheirLatency(onsets, placed), "");
}
