// When the periods of a device-paced output are heard, at its start: the line
// through the times the device made room must not rest on one room seen late.
#include "DevicePacer.h"
#include "PacedDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kPeriod = 441;
constexpr uint32_t kBuffer = 4 * kPeriod;
constexpr int64_t kMs = 1000000;
constexpr int64_t kPeriodTime = 10 * kMs;
// The sound still ahead of a period when the room for it appears.
constexpr int64_t kAhead = 30 * kMs;

// A device whose rooms are given in advance.
class ScriptedDevice final : public pcm::PacedDevice {
public:
    explicit ScriptedDevice(std::deque<Room> rooms) : rooms_(std::move(rooms)) {}

    int64_t Now() const override { return 0; }
    uint32_t Rate() const override { return kRate; }
    uint32_t PeriodFrames() const override { return kPeriod; }
    uint32_t BufferFrames() const override { return kBuffer; }
    Room WaitForRoom() override
    {
        Room room = rooms_.front();
        rooms_.pop_front();
        return room;
    }
    void Wake() override {}

private:
    std::deque<Room> rooms_;
};

pcm::PacedDevice::Room Found(int64_t time, uint32_t frames, bool waited)
{
    pcm::PacedDevice::Room room;
    room.time = time;
    room.frames = frames;
    room.waited = waited;
    return room;
}

// The device starts at 1 s: the four periods that fill it are taken at once,
// then the device makes room for one period every 10 ms from 1.003 s on, and
// each room is seen as late as lateBy says. Returns, for each period after
// the fill, how far from the truth the pacer puts the time it is heard.
std::vector<double> StartErrors(const std::vector<int64_t>& lateBy, bool firstFound)
{
    const int64_t start = 1000 * kMs;
    const int64_t firstRoom = start + 3 * kMs;
    std::deque<pcm::PacedDevice::Room> rooms;
    for (uint32_t taken = 0; taken < kBuffer; taken += kPeriod)
        rooms.push_back(Found(start + taken / kPeriod * 100000, kBuffer - taken, false));
    for (size_t k = 0; k < lateBy.size(); ++k)
        rooms.push_back(Found(firstRoom + static_cast<int64_t>(k) * kPeriodTime + lateBy[k], kPeriod,
                              k > 0 || !firstFound));
    ScriptedDevice device(rooms);
    pcm::DevicePacer pacer(device);
    pacer.Started();
    std::vector<double> errors;
    for (size_t k = 0; k < kBuffer / kPeriod + lateBy.size(); ++k) {
        EXPECT_TRUE(pacer.AwaitPeriod(0, kPeriodTime).has_value());
        if (k < kBuffer / kPeriod)
            continue;
        const int64_t truth = firstRoom + static_cast<int64_t>(k - kBuffer / kPeriod) * kPeriodTime + kAhead;
        errors.push_back(static_cast<double>(pacer.PeriodStart(0) - truth));
    }
    return errors;
}

}  // namespace

TEST(DevicePacer, TheLineStartsWithTheFirstRoomTheDeviceMadeEvenWhenItWasFoundWithoutAWait)
{
    // The first room after the fill is found there; the next one is seen 2 ms late.
    const std::vector<double> errors = StartErrors({0, 2 * kMs, 0, 100000, 0, 0, 200000, 0}, true);
    for (size_t k = 0; k < errors.size(); ++k)
        EXPECT_LE(std::fabs(errors[k]), 0.25 * kMs) << "period " << k << " after the fill";
}

TEST(DevicePacer, AFirstRoomSeenLateIsForgottenWithinAFewPeriods)
{
    // The first room the pacer waits for is seen 2 ms late, the others on time or a little late.
    const std::vector<double> errors = StartErrors({2 * kMs, 0, 100000, 0, 0, 200000, 0, 0, 100000, 0}, false);
    for (size_t k = 1; k < errors.size(); ++k)
        EXPECT_LE(std::fabs(errors[k]), 0.25 * kMs) << "period " << k << " after the fill";
}
