#include "WavFile.h"

#include "pcm/Device.h"
#include "pcm/VirtualDevices.h"
#include "sys/VirtualClock.h"
#include "sys/WaitSet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

constexpr int64_t kMs = 1000000;
constexpr uint32_t kSegmentFrames = 4410;
constexpr uint32_t kSegment = kSegmentFrames * 4;
const pcm::Format kFormat{44100, 2, 16};

// Fills segment index with the value number in every sample.
void Fill(pcm::Ring& ring, uint32_t index, int16_t number)
{
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    ASSERT_EQ(ring.Lock(index * kSegment, kSegment, &p1, &n1, &p2, &n2), 0);
    auto* samples = static_cast<int16_t*>(p1);
    std::fill(samples, samples + n1 / 2, number);
    ASSERT_EQ(ring.Unlock(p1, n1), 0);
}

// A three-segment ring on a lockstep device that records what it plays and moves the
// clock step at a time (0: period by period).
struct LockstepRing {
    explicit LockstepRing(const std::string& name, int64_t step = 0)
    {
        std::string folder = testing::TempDir() + "lockstep_XXXXXX";
        EXPECT_NE(mkdtemp(folder.data()), nullptr);
        capture = folder + "/out.wav";
        pcm::VirtualOptions options = pcm::VirtualOptions::Lockstep(clock);
        options.lockstepStep = step;
        options.capturePath = capture;
        pcm::VirtualDevices::Configure(name, options);
        EXPECT_EQ(pcm::Device::Open("virtual:" + name, device), 0);
        EXPECT_EQ(device->CreateRing(3 * kSegment, kFormat, ring), 0);
        EXPECT_EQ(ring->SetNotifications(
                      {{kSegment - 1, &ends, 0}, {2 * kSegment - 1, &ends, 1}, {3 * kSegment - 1, &ends, 2}}),
                  0);
        for (uint32_t s = 0; s < 3; ++s)
            Fill(*ring, s, static_cast<int16_t>(s));
    }

    sys::VirtualClock clock;
    sys::WaitSet ends{3};
    std::string capture;
    std::unique_ptr<pcm::Device> device;
    std::unique_ptr<pcm::Ring> ring;
};

}  // namespace

TEST(Lockstep, WaitsForALateProducerSoNoSegmentIsPlayedStale)
{
    LockstepRing r("late_producer");
    std::thread producer([&] {
        // Segment i plays the (3k + i)th time on its kth pass.
        int16_t next[3] = {3, 4, 5};
        for (;;) {
            const int segment = r.ends.WaitAny();
            if (segment < 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a slow producer, not a synchronisation
            Fill(*r.ring, static_cast<uint32_t>(segment), next[segment]);
            next[segment] += 3;
        }
    });
    ASSERT_EQ(r.ring->Play(), 0);
    pcm::VirtualDevices::StopAt("late_producer", 2000 * kMs);
    pcm::VirtualDevices::Release("late_producer");
    pcm::VirtualDevices::WaitStopped("late_producer");
    EXPECT_EQ(r.clock.Now(), 2000 * kMs);
    r.ends.Cancel();
    producer.join();
    r.ring.reset();
    ASSERT_EQ(r.device->Close(), 0);

    EXPECT_EQ(pcm::VirtualDevices::GetStatistics("late_producer").underruns, 0u);
    const std::vector<int16_t> played = WavFile::Read(r.capture).Samples();
    ASSERT_EQ(played.size(), 2u * 44100 * 2);
    for (size_t segment = 0; segment < 20; ++segment) {
        const auto first = played.begin() + segment * kSegmentFrames * 2;
        EXPECT_TRUE(std::all_of(first, first + kSegmentFrames * 2, [&](int16_t v) { return v == int16_t(segment); }))
            << "segment " << segment;
    }
}

TEST(Lockstep, HeldUntilReleasedAndCountsUnderrunsWithoutAProducer)
{
    LockstepRing r("no_producer");
    ASSERT_EQ(r.ring->Play(), 0);
    pcm::VirtualDevices::StopAt("no_producer", 450 * kMs);
    EXPECT_EQ(r.clock.Now(), 0);  // held: nothing moves before the release
    EXPECT_EQ(pcm::VirtualDevices::GetStatistics("no_producer").periodsConsumed, 0u);
    pcm::VirtualDevices::Release("no_producer");
    pcm::VirtualDevices::WaitStopped("no_producer");
    EXPECT_EQ(r.clock.Now(), 450 * kMs);
    const auto stats = pcm::VirtualDevices::GetStatistics("no_producer");
    EXPECT_EQ(stats.periodsConsumed, 45u);
    EXPECT_EQ(stats.underruns, 15u);  // every period of the second pass
}

// A song that ends while the clock moves sets the stop time from a timed thread: the
// capture ends exactly there, also inside the period or the step the clock moved over.
TEST(Lockstep, EndsAtAStopTimeSetWhileTheClockMoves)
{
    struct Case {
        int64_t step;
        int64_t stopAt;
        size_t frames;
    };
    for (const Case& c : {Case{0, 5 * kMs, 221}, Case{100 * kMs, 5 * kMs, 221}, Case{100 * kMs, 255 * kMs, 11246}}) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " stop " << c.stopAt);
        const std::string name = "stop_while_moving";
        LockstepRing r(name, c.step);
        std::unique_ptr<sys::Parker> parker = r.clock.CreateParker();
        std::thread song([&] {
            while (r.clock.Now() < c.stopAt)
                parker->Park(c.stopAt);
            pcm::VirtualDevices::StopAt(name, c.stopAt);
            parker.reset();
        });
        ASSERT_EQ(r.ring->Play(), 0);
        pcm::VirtualDevices::Release(name);
        pcm::VirtualDevices::WaitStopped(name);
        song.join();
        r.ring.reset();
        ASSERT_EQ(r.device->Close(), 0);
        EXPECT_EQ(WavFile::Read(r.capture).Samples().size(), 2 * c.frames);
    }
}
