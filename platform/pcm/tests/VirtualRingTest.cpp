/*
 * Drives a virtual playback device through its ring and pull stream and checks positions, result
 * codes and the recorded sound. Time moves only when a test advances the fixture's clock, so
 * cursor values, signals and captured bytes can be compared exactly. A test configures and opens a
 * named device, makes one sound source on it, starts it, and moves the clock. Where the sound
 * itself matters, the source is released and the device closed before the WAV file is read back.
 */
#include "WavFile.h"

#include "pcm/Device.h"
#include "pcm/VirtualDevices.h"
#include "sys/VirtualClock.h"
#include "sys/WaitSet.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using pcm::VirtualOptions;

namespace {

constexpr int64_t kMs = 1000000;
constexpr uint32_t kSegment = 17640;  // 100 ms of 44.1 kHz stereo
const pcm::Format kFormat{44100, 2, 16};

std::string MakeTempFolder()
{
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string
    // that ends with them.
    std::string pattern = testing::TempDir() + "pcm_test_XXXXXX";
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    return pattern;
}

// Writes bytes into the ring at offset through Lock and Unlock.
void Write(pcm::Ring& ring, uint32_t offset, const std::vector<uint8_t>& bytes)
{
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    // A failed ASSERT returns from this helper only; the calling test is marked failed but runs
    // on.
    ASSERT_EQ(ring.Lock(offset, static_cast<uint32_t>(bytes.size()), &p1, &n1, &p2, &n2), 0);
    std::memcpy(p1, bytes.data(), n1);
    if (n2 > 0)
        std::memcpy(p2, bytes.data() + n1, n2);
    ASSERT_EQ(ring.Unlock(p1, n1), 0);
}

// Byte i is 7 * i + seed modulo 256. As 7 is odd, the values repeat only after 256 bytes, and
// another seed shifts them, so a segment played from the wrong place shows up in a comparison.
std::vector<uint8_t> Pattern(uint32_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (uint32_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * 7 + seed) & 0xFF);
    return bytes;
}

// A named virtual device on a hand-moved clock, recording into a WAV file.
class ManualDevice : public testing::Test {
protected:
    void Open(const std::string& name, VirtualOptions options)
    {
        options.capturePath = folder_ + "/" + name + ".wav";
        capturePath_ = options.capturePath;
        // The options are stored under the bare name and must be there before the open, which
        // finds them through the part after "virtual:".
        pcm::VirtualDevices::Configure(name, options);
        ASSERT_EQ(pcm::Device::Open("virtual:" + name, device_), 0);
    }

    void OpenManual(const std::string& name) { Open(name, VirtualOptions::Manual(clock_)); }

    // The device runs on this clock. Members are destroyed in reverse order, so with device_
    // declared last the clock outlives it.
    sys::VirtualClock clock_;
    std::string folder_ = MakeTempFolder();
    std::string capturePath_;
    std::unique_ptr<pcm::Device> device_;
};

uint32_t Cursor(pcm::Ring& ring)
{
    uint32_t cursor = 0;
    EXPECT_EQ(ring.GetPlayCursor(&cursor), 0);
    return cursor;
}

}  // namespace

TEST_F(ManualDevice, CursorAndNotificationsFollowTheClock)
{
    OpenManual("segments");
    std::unique_ptr<pcm::Ring> ring;
    ASSERT_EQ(device_->CreateRing(3 * kSegment, kFormat, ring), 0);
    sys::WaitSet ends(3);
    // The marks sit on the last byte of the three segments, and the last number is the index that
    // WaitAny returns for that mark.
    ASSERT_EQ(ring->SetNotifications({{kSegment - 1, &ends, 0}, {2 * kSegment - 1, &ends, 1},
                                      {3 * kSegment - 1, &ends, 2}}),
              0);
    ASSERT_EQ(ring->Play(), 0);
    // Marks can't be changed while the ring plays; even an empty list is refused.
    EXPECT_EQ(ring->SetNotifications({}), -EBUSY);

    clock_.AdvanceTo(100 * kMs);
    // 100 ms have played bytes 0 to kSegment - 1, so the cursor stands on the next byte and the
    // first mark has been passed. A wait takes the signal with it, hence the timeout on the second
    // one.
    EXPECT_EQ(Cursor(*ring), kSegment);
    EXPECT_EQ(ends.WaitAny(0ms), 0);
    EXPECT_EQ(ends.WaitAny(0ms), sys::WaitSet::kTimeout);

    clock_.AdvanceTo(300 * kMs);
    // After 300 ms the cursor has reached the ring's size and wrapped to 0. Both remaining marks
    // were passed in one step of the clock, and the waits hand them out lowest index first.
    EXPECT_EQ(Cursor(*ring), 0u);
    EXPECT_EQ(ends.WaitAny(0ms), 1);
    EXPECT_EQ(ends.WaitAny(0ms), 2);
    EXPECT_EQ(ends.WaitAny(0ms), sys::WaitSet::kTimeout);

    clock_.AdvanceTo(350 * kMs);
    ASSERT_EQ(ring->Stop(), 0);
    clock_.AdvanceTo(500 * kMs);
    // The stop came 50 ms into the second lap, which is 8820 bytes or half a segment. The 150 ms
    // after it don't move the cursor.
    EXPECT_EQ(Cursor(*ring), kSegment / 2);
    ASSERT_EQ(ring->SetPosition(0), 0);
    EXPECT_EQ(Cursor(*ring), 0u);
    // The ring's size is the first offset outside it, and it is refused rather than wrapped to 0.
    EXPECT_EQ(ring->SetPosition(3 * kSegment), -EINVAL);
    EXPECT_EQ(ends.WaitAny(0ms), sys::WaitSet::kTimeout);
}

TEST_F(ManualDevice, LockGivesOnePartUnlessTheRangeWraps)
{
    OpenManual("locks");
    std::unique_ptr<pcm::Ring> ring;
    ASSERT_EQ(device_->CreateRing(3 * kSegment, kFormat, ring), 0);
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    ASSERT_EQ(ring->Lock(kSegment, kSegment, &p1, &n1, &p2, &n2), 0);
    EXPECT_EQ(n1, kSegment);
    EXPECT_EQ(n2, 0u);
    EXPECT_EQ(p2, nullptr);
    void* q1 = nullptr;
    void* q2 = nullptr;
    uint32_t m1 = 0, m2 = 0;
    EXPECT_EQ(ring->Lock(2 * kSegment - 4, 8, &q1, &m1, &q2, &m2), -EBUSY);  // overlaps the held range
    // A range may be given back with 0 bytes written.
    ASSERT_EQ(ring->Unlock(p1, 0), 0);
    EXPECT_EQ(ring->Unlock(p1, 0), -EINVAL);  // already given back

    // The range starts 100 bytes into the last segment, so 17540 bytes fit before the end of the
    // ring and the other 100 come from its start.
    ASSERT_EQ(ring->Lock(2 * kSegment + 100, kSegment, &p1, &n1, &p2, &n2), 0);
    EXPECT_EQ(n1, kSegment - 100);
    EXPECT_EQ(n2, 100u);
    EXPECT_NE(p2, nullptr);
    // A count above the locked size is refused and leaves the range locked, so the next Unlock
    // still succeeds. That count covers both parts together.
    EXPECT_EQ(ring->Unlock(p1, kSegment + 1), -EINVAL);
    ASSERT_EQ(ring->Unlock(p1, kSegment), 0);
    EXPECT_EQ(ring->Lock(3 * kSegment, 4, &p1, &n1, &p2, &n2), -EINVAL);
}

TEST_F(ManualDevice, CaptureHoldsExactlyTheBytesPlayed)
{
    OpenManual("capture");
    std::unique_ptr<pcm::Ring> ring;
    ASSERT_EQ(device_->CreateRing(3 * kSegment, kFormat, ring), 0);
    std::vector<uint8_t> written;
    for (uint32_t s = 0; s < 3; ++s) {
        const std::vector<uint8_t> bytes = Pattern(kSegment, s * 31);
        Write(*ring, s * kSegment, bytes);
        written.insert(written.end(), bytes.begin(), bytes.end());
    }
    // A wrapping write lands on both ends of the ring.
    const std::vector<uint8_t> wrapped = Pattern(400, 99);
    // The first 200 bytes land at the end of the ring and the rest at offset 0. The two copies
    // below do the same to the expected bytes.
    Write(*ring, 3 * kSegment - 200, wrapped);
    std::copy(wrapped.begin(), wrapped.begin() + 200, written.end() - 200);
    std::copy(wrapped.begin() + 200, wrapped.end(), written.begin());

    ASSERT_EQ(ring->Play(), 0);
    // Exactly one lap: 3 * 17640 bytes last 300 ms, which are 30 periods of 10 ms.
    clock_.AdvanceTo(300 * kMs);
    ASSERT_EQ(ring->Stop(), 0);
    clock_.AdvanceTo(600 * kMs);  // nothing is recorded while stopped
    ring.reset();
    ASSERT_EQ(device_->Close(), 0);

    const WavFile wav = WavFile::Read(capturePath_);
    EXPECT_EQ(wav.rate, 44100u);
    EXPECT_EQ(wav.channels, 2u);
    EXPECT_EQ(wav.data, written);
    EXPECT_EQ(pcm::VirtualDevices::GetStatistics("capture").periodsConsumed, 30u);
    EXPECT_EQ(std::filesystem::directory_iterator(folder_)->path().filename(), "capture.wav");  // no temporary left
}

// Volume is in hundredths of a decibel, so the gain is 10^(v / 2000): -602 gives about 0.5. The
// lowest value, -10000, must give true silence, not the 0.00001 of the formula. Values outside
// -10000 to 0 are refused and leave the earlier -300 in force, a gain of about 0.708.
TEST_F(ManualDevice, VolumeScalesWhatLeavesTheRing)
{
    struct Row {
        int32_t set;
        pcm::Result result;
        double gain;  // of what is played afterwards
    };
    const Row rows[] = {
        {-602, 0, std::pow(10.0, -602 / 2000.0)},
        {-10000, 0, 0.0},
        {0, 0, 1.0},
        {1, -EINVAL, std::pow(10.0, -300 / 2000.0)},
        {-10001, -EINVAL, std::pow(10.0, -300 / 2000.0)},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.set);
        device_.reset();
        // A name of its own gives the row a fresh device and its own capture file. The clock isn't
        // set back between rows, so the playing time below is counted from Now().
        OpenManual("volume" + std::to_string(index++));
        std::unique_ptr<pcm::Ring> ring;
        ASSERT_EQ(device_->CreateRing(kSegment, kFormat, ring), 0);
        std::vector<int16_t> square(kSegment / 2);
        // The square wave uses both ends of the 16-bit range, where a wrong scale or an overflow
        // would show most.
        for (size_t i = 0; i < square.size(); ++i)
            square[i] = (i / 100) % 2 ? -32768 : 32767;
        std::vector<uint8_t> bytes(kSegment);
        std::memcpy(bytes.data(), square.data(), kSegment);
        Write(*ring, 0, bytes);
        // Set first so that a refused value can be told from one that resets the volume.
        ASSERT_EQ(ring->SetVolume(-300), 0);
        EXPECT_EQ(ring->SetVolume(row.set), row.result);
        ASSERT_EQ(ring->Play(), 0);
        clock_.AdvanceTo(clock_.Now() + 100 * kMs);
        ring.reset();
        ASSERT_EQ(device_->Close(), 0);

        const std::vector<int16_t> played = WavFile::Read(capturePath_).Samples();
        ASSERT_EQ(played.size(), square.size());
        for (size_t i = 0; i < played.size(); ++i) {
            // Silence and full volume must be exact; other gains may differ by one step through
            // rounding.
            if (row.gain == 0.0 || row.gain == 1.0)
                ASSERT_EQ(played[i], static_cast<int16_t>(square[i] * row.gain)) << i;
            else
                ASSERT_NEAR(played[i], square[i] * row.gain, 1.0) << i;
        }
    }
}

// A fault names an operation, which call of it fails, counted from 1, and the result it returns.
// Calls are counted separately for each operation, and the calls before and after the chosen one
// work normally.
TEST_F(ManualDevice, EachInjectedFaultHitsExactlyItsCall)
{
    using Op = VirtualOptions::Operation;
    VirtualOptions options = VirtualOptions::Manual(clock_);
    options.faults = {{Op::Open, 2, -EIO},          {Op::Play, 2, -EINTR},      {Op::Stop, 3, -ENOMEM},
                      {Op::SetPosition, 1, -EPIPE}, {Op::Lock, 2, -EAGAIN},     {Op::Unlock, 1, -ENOSPC},
                      {Op::GetPlayCursor, 2, -ENXIO}, {Op::SetNotifications, 2, -EFAULT}};
    Open("faults", options);
    std::unique_ptr<pcm::Ring> ring;
    ASSERT_EQ(device_->CreateRing(kSegment, kFormat, ring), 0);
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0, cursor = 0;
    sys::WaitSet set(1);

    EXPECT_EQ(ring->Play(), 0);
    EXPECT_EQ(ring->Play(), -EINTR);
    EXPECT_EQ(ring->Play(), 0);
    EXPECT_EQ(ring->Stop(), 0);
    EXPECT_EQ(ring->Stop(), 0);
    EXPECT_EQ(ring->Stop(), -ENOMEM);
    EXPECT_EQ(ring->Stop(), 0);
    EXPECT_EQ(ring->SetPosition(0), -EPIPE);
    EXPECT_EQ(ring->SetPosition(0), 0);
    EXPECT_EQ(ring->Lock(0, 4, &p1, &n1, &p2, &n2), 0);
    EXPECT_EQ(ring->Unlock(p1, 4), -ENOSPC);
    // The failed Unlock left the range locked, so the same pointer can be given back again.
    EXPECT_EQ(ring->Unlock(p1, 4), 0);
    EXPECT_EQ(ring->Lock(0, 4, &p1, &n1, &p2, &n2), -EAGAIN);
    EXPECT_EQ(ring->GetPlayCursor(&cursor), 0);
    EXPECT_EQ(ring->GetPlayCursor(&cursor), -ENXIO);
    EXPECT_EQ(ring->SetNotifications({{0, &set, 0}}), 0);
    EXPECT_EQ(ring->SetNotifications({{0, &set, 0}}), -EFAULT);
    EXPECT_EQ(ring->SetNotifications({{0, &set, 0}}), 0);

    ring.reset();
    // The name has to be free before it can be opened again. The count of opens outlives the
    // device: the fixture's open was the first, so the next one is the second and fails.
    device_.reset();
    std::unique_ptr<pcm::Device> again;
    EXPECT_EQ(pcm::Device::Open("virtual:faults", again), -EIO);
    EXPECT_EQ(pcm::Device::Open("virtual:faults", again), 0);
}

TEST_F(ManualDevice, NamesAreExclusiveFormatsAreCheckedOneSourceAtATime)
{
    OpenManual("exclusive");
    std::unique_ptr<pcm::Device> second;
    EXPECT_EQ(pcm::Device::Open("virtual:exclusive", second), -EBUSY);
    std::unique_ptr<pcm::Device> bare1, bare2;
    // The bare name isn't exclusive, so two devices can be open under it together.
    EXPECT_EQ(pcm::Device::Open("virtual", bare1), 0);
    EXPECT_EQ(pcm::Device::Open("virtual", bare2), 0);

    std::unique_ptr<pcm::Ring> ring;
    EXPECT_EQ(device_->CreateRing(kSegment, pcm::Format{44100, 2, 24}, ring), -EINVAL);
    EXPECT_EQ(device_->CreateRing(kSegment + 2, kFormat, ring), -EINVAL);  // not whole frames
    // The two refused formats and sizes above didn't take up the device's single place for a
    // source.
    ASSERT_EQ(device_->CreateRing(kSegment, kFormat, ring), 0);
    std::unique_ptr<pcm::Ring> other;
    EXPECT_EQ(device_->CreateRing(kSegment, kFormat, other), -EBUSY);

    ASSERT_EQ(device_->Close(), 0);
    // A ring may outlive the closing of its device; its calls then report that the device is gone.
    // Closing also frees the name, although device_ still exists.
    EXPECT_EQ(ring->Play(), -ENODEV);
    EXPECT_EQ(pcm::Device::Open("virtual:exclusive", second), 0);
}

namespace {

// Records the start time of each period and fills it with its number.
class CountingSource : public pcm::RenderSource {
public:
    void Render(int16_t* dst, uint32_t frames, int64_t startTime) override
    {
        starts.push_back(startTime);
        // The start time is pushed first, so the first period is filled with 1. Two samples are
        // written per frame, as the stream is stereo.
        std::fill(dst, dst + frames * 2, static_cast<int16_t>(starts.size()));
    }
    std::vector<int64_t> starts;  // read by the test only while the device is idle
};

}  // namespace

TEST_F(ManualDevice, PullStreamRendersEachPeriodWhileStarted)
{
    OpenManual("pull");
    CountingSource source;
    std::unique_ptr<pcm::PullStream> stream;
    ASSERT_EQ(device_->CreatePullStream(kFormat, source, stream), 0);
    // Starting at 20 ms shows that start times are read from the clock rather than counted from
    // the start of the stream.
    clock_.AdvanceTo(20 * kMs);
    ASSERT_EQ(stream->Start(), 0);
    clock_.AdvanceTo(70 * kMs);
    ASSERT_EQ(stream->Stop(), 0);
    clock_.AdvanceTo(200 * kMs);
    // Playing from 20 to 70 ms makes five periods of 10 ms. The one that would begin at 70 ms is
    // not rendered.
    EXPECT_EQ(source.starts, (std::vector<int64_t>{20 * kMs, 30 * kMs, 40 * kMs, 50 * kMs, 60 * kMs}));
    stream.reset();
    ASSERT_EQ(device_->Close(), 0);
    const std::vector<int16_t> played = WavFile::Read(capturePath_).Samples();
    // Five periods of 441 stereo frames: the idle time before the start and after the stop isn't
    // recorded as silence.
    ASSERT_EQ(played.size(), 5u * 441 * 2);
    EXPECT_EQ(played.front(), 1);
    EXPECT_EQ(played.back(), 5);
}
