// The virtual sound card: a device that plays from a buffer of its own on a
// clock of its own, as fast or slow against the system's as a real card.
#include "pcm/Device.h"
#include "pcm/VirtualDevices.h"
#include "sys/VirtualClock.h"

#include "kit/ThreadExceptionLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

constexpr int64_t kSecond = 1000000000;
constexpr uint32_t kRate = 44100;
// The synthesizer's block: the finest placement a note can have.
constexpr double kBlockNanoseconds = 64.0 * kSecond / kRate;

// Compares the time each period is said to be heard at with the time the
// card really plays its first frame: the card starts at virtual time 0 with the
// four periods of silence that fill it, before it has played, and the two after
// them, before the line rests on three of its rooms (no period then has a time to
// render for), and plays clockRate x 44100 frames a second of virtual
// time from then on.
class TimelineProbe final : public pcm::RenderSource {
public:
    explicit TimelineProbe(double clockRate) : clockRate_(clockRate) {}

    void Render(int16_t* dst, uint32_t frames, int64_t startTime) override
    {
        const long double played = (kSilentFrames + frames_) * 1e9L / (kRate * clockRate_);
        lastError = static_cast<double>(startTime - played);
        if (played > 10 * kSecond)
            worstSettledError = std::max(worstSettledError, std::fabs(lastError));
        frames_ += frames;
        std::fill(dst, dst + 2 * frames, int16_t{0});
    }

    double lastError = 0;
    double worstSettledError = 0;

private:
    static constexpr uint64_t kSilentFrames = 6 * kRate / 100;
    const double clockRate_;
    uint64_t frames_ = 0;
};

// Stalls the render thread on purpose: the card plays on meanwhile. Until soundsFrom the
// source rests: it gives silence and has nothing queued.
class StallingSource final : public pcm::RenderSource {
public:
    StallingSource(sys::VirtualClock& clock, std::vector<int64_t> stalls, int64_t length, int64_t soundsFrom = 0)
        : clock_(clock), stalls_(std::move(stalls)), length_(length), soundsFrom_(soundsFrom)
    {
    }

    bool Resting() override { return clock_.Now() < soundsFrom_; }

    void Render(int16_t* dst, uint32_t frames, int64_t) override
    {
        if (next_ < stalls_.size() && clock_.Now() >= stalls_[next_]) {
            ++next_;
            clock_.AdvanceTo(clock_.Now() + length_);
        }
        std::fill(dst, dst + 2 * frames, int16_t{0});
    }

private:
    sys::VirtualClock& clock_;
    std::vector<int64_t> stalls_;
    size_t next_ = 0;
    const int64_t length_;
    const int64_t soundsFrom_;
};

// Plays source on the card name from virtual time 0 until the card ends at until.
std::unique_ptr<pcm::Device> Play(const std::string& name, pcm::RenderSource& source, int64_t until)
{
    std::unique_ptr<pcm::Device> device;
    EXPECT_EQ(pcm::Device::Open("virtual:" + name, device), 0);
    std::unique_ptr<pcm::PullStream> stream;
    EXPECT_EQ(device->CreatePullStream(pcm::Format{kRate, 2, 16}, source, stream), 0);
    EXPECT_EQ(stream->Start(), 0);
    pcm::VirtualDevices::StopAt(name, until);
    pcm::VirtualDevices::Release(name);
    pcm::VirtualDevices::WaitStopped(name);
    EXPECT_EQ(stream->Stop(), 0);
    return device;
}

}  // namespace

TEST(Card, AnHourOnACardAlittleFastOrSlowHasNoUnderrunAndItsTimeLineFollowsTheCard)
{
    for (const double clockRate : {1.001, 0.999}) {
        SCOPED_TRACE(clockRate);
        sys::VirtualClock clock;
        const std::string name = "card-hour";
        pcm::VirtualDevices::Configure(name, pcm::VirtualOptions::Card(clock, clockRate));
        TimelineProbe probe(clockRate);
        const std::unique_ptr<pcm::Device> device = Play(name, probe, 3600 * kSecond);

        EXPECT_EQ(device->GetUnderruns().count, 0u);
        EXPECT_NEAR(static_cast<double>(pcm::VirtualDevices::GetStatistics(name).periodsConsumed),
                    360000.0 * clockRate, 5.0);
        EXPECT_LT(std::fabs(probe.lastError), kBlockNanoseconds);
        EXPECT_LT(probe.worstSettledError, kBlockNanoseconds);
    }
}

// Two stalls half a second apart make one burst; the third, seconds later, another. Each
// burst is logged once, unless the source rested through it: an underrun in silence loses
// nothing that sounds, and a program that plays nothing logs none, however busy its machine.
TEST(Card, StallsOfTheRenderThreadAreCountedAndLoggedOncePerBurstThatSounds)
{
    struct Case {
        const char* name;
        int64_t soundsFrom;
        int lines;
    };
    for (const Case& c : {Case{"sounding", 0, 2}, Case{"resting until 3 s", 3 * kSecond, 1},
                          Case{"resting throughout", 7 * kSecond, 0}}) {
        SCOPED_TRACE(c.name);
        const std::string log = testing::TempDir() + "card-stalls.log";
        std::filesystem::remove(log);
        kit::SetThreadExceptionLogPath(log);
        sys::VirtualClock clock;
        const std::string name = "card-stalls";
        pcm::VirtualDevices::Configure(name, pcm::VirtualOptions::Card(clock, 1.0));
        StallingSource source(clock, {1 * kSecond, 1500000000, 4 * kSecond}, 300000000, c.soundsFrom);
        const std::unique_ptr<pcm::Device> device = Play(name, source, 6 * kSecond);
        kit::SetThreadExceptionLogPath("");

        const pcm::Underruns underruns = device->GetUnderruns();
        EXPECT_EQ(underruns.count, 3u);
        EXPECT_EQ(underruns.bursts, 2u);
        // Each stall empties the buffer that was ahead of it: 300 ms less at most 40 ms.
        EXPECT_GE(underruns.frames, 3u * 260 * kRate / 1000);
        EXPECT_LE(underruns.frames, 3u * 300 * kRate / 1000);
        std::ifstream in(log);
        int lines = 0;
        for (std::string line; std::getline(in, line);) {
            EXPECT_NE(line.find("Sound output \"virtual:card-stalls\" ran out of sound (underrun); playback goes on"),
                      std::string::npos)
                << line;
            ++lines;
        }
        EXPECT_EQ(lines, c.lines);
    }
}
