// When the periods of a device-paced output are heard, at its start: the line
// through the times the device made room must not rest on one room seen late.
#include "DevicePacer.h"
#include "PacedDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <optional>
#include <string>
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
        if (rooms_.empty()) {
            ADD_FAILURE() << "the pacer asked for more rooms than the script has";
            Room none;
            none.kind = Room::Kind::Woken;
            return none;
        }
        Room room = rooms_.front();
        rooms_.pop_front();
        return room;
    }
    bool CanRest() const override { return true; }
    bool SleepUntil(int64_t time) override
    {
        sleeps.push_back(time);
        return !woken;
    }
    void Wake() override {}
    void ReportSilencePutIn(int64_t nanoseconds) override { silences.push_back(nanoseconds); }
    size_t RoomsLeft() const { return rooms_.size(); }

    // The silences reported put in, in order.
    std::vector<int64_t> silences;

    // The times slept until, in order.
    std::vector<int64_t> sleeps;
    // Every sleep is ended by Wake.
    bool woken = false;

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

// When the pacer says the period it took last is heard; a failure when it gives no time.
int64_t Heard(const pcm::DevicePacer& pacer)
{
    const std::optional<int64_t> start = pacer.PeriodStart(0);
    EXPECT_TRUE(start.has_value()) << "the period has no time";
    return start.value_or(0);
}

// The device starts at 1 s and is filled; then it makes room for one period
// every 10 ms from 1.003 s on, seen on time, ten times (the last at 1.093 s).
std::deque<pcm::PacedDevice::Room> SettledRooms()
{
    std::deque<pcm::PacedDevice::Room> rooms;
    for (uint32_t taken = 0; taken < kBuffer; taken += kPeriod)
        rooms.push_back(Found(1000 * kMs, kBuffer - taken, false));
    for (int64_t k = 0; k < 10; ++k)
        rooms.push_back(Found(1003 * kMs + k * kPeriodTime, kPeriod, true));
    return rooms;
}

// The device starts at 1 s: the four periods that fill it are taken at once,
// then the device makes room for one period every 10 ms from 1.003 s on, and
// each room is seen as late as lateBy says; the first found rooms are found
// without a wait, the others waited for. Returns, for each period after the
// fill, how far from the truth the pacer puts the time it is heard, or nothing
// where it gives the period no time.
std::vector<std::optional<double>> StartErrors(const std::vector<int64_t>& lateBy, size_t found)
{
    const int64_t start = 1000 * kMs;
    const int64_t firstRoom = start + 3 * kMs;
    std::deque<pcm::PacedDevice::Room> rooms;
    for (uint32_t taken = 0; taken < kBuffer; taken += kPeriod)
        rooms.push_back(Found(start + taken / kPeriod * 100000, kBuffer - taken, false));
    for (size_t k = 0; k < lateBy.size(); ++k)
        rooms.push_back(
            Found(firstRoom + static_cast<int64_t>(k) * kPeriodTime + lateBy[k], kPeriod, k >= found));
    ScriptedDevice device(rooms);
    pcm::DevicePacer pacer(device);
    pacer.Started();
    std::vector<std::optional<double>> errors;
    for (size_t k = 0; k < kBuffer / kPeriod + lateBy.size(); ++k) {
        EXPECT_TRUE(pacer.AwaitPeriod(0, kPeriodTime).has_value());
        if (k < kBuffer / kPeriod)
            continue;
        const int64_t truth = firstRoom + static_cast<int64_t>(k - kBuffer / kPeriod) * kPeriodTime + kAhead;
        const std::optional<int64_t> heard = pacer.PeriodStart(0);
        errors.push_back(heard ? std::optional<double>(static_cast<double>(*heard - truth)) : std::nullopt);
    }
    return errors;
}

}  // namespace

// The periods that fill the device at its start have no time: when a sound server starts
// to play them is its own affair (it was taken as the time of the room before each, and a
// play's first stroke was heard up to 9 ms early). Those that refill it after a restart
// (it ran dry) are rendered and heard one after another from the restart, as the device
// plays them once full (given no time, they were silence: a buffer of sound lost after
// every dry spell, and the notes due in it up to a buffer late). Each first period after
// a fill has the time of the room the device made by playing (at a start, from the third
// on), and the device sounds once the line rests on ten such rooms.
TEST(DevicePacer, TheFillHasNoTimeTheRefillAfterARestartIsHeardFromItAndTheDeviceSoundsOnceTenRoomsWereMadeByPlaying)
{
    const auto roomAt = [](int64_t start, int64_t n) { return start + 3 * kMs + n * kPeriodTime; };
    std::deque<pcm::PacedDevice::Room> rooms;
    for (const int64_t start : {1000 * kMs, 2000 * kMs}) {
        for (uint32_t taken = 0; taken < kBuffer; taken += kPeriod) {
            rooms.push_back(Found(start, kBuffer - taken, false));
            rooms.back().restarted = start > 1000 * kMs && taken == 0;
        }
        for (int64_t n = 0; n < 12; ++n)
            rooms.push_back(Found(roomAt(start, n), kPeriod, true));
    }
    ScriptedDevice device(rooms);
    pcm::DevicePacer pacer(device);
    pacer.Started();
    for (const int64_t start : {1000 * kMs, 2000 * kMs}) {
        const bool restart = start > 1000 * kMs;
        SCOPED_TRACE(restart ? "a restart" : "the start");
        for (uint32_t taken = 0; taken < kBuffer; taken += kPeriod) {
            ASSERT_TRUE(pacer.AwaitPeriod(0, kPeriodTime).has_value());
            const std::optional<int64_t> heard = pacer.PeriodStart(0);
            if (restart)
                EXPECT_EQ(heard, std::optional<int64_t>(start + taken / kPeriod * kPeriodTime))
                    << "refill period " << taken / kPeriod;
            else
                EXPECT_EQ(heard, std::nullopt) << "fill period " << taken / kPeriod;
            EXPECT_FALSE(pacer.Sounding());
        }
        for (int64_t n = 0; n < 12; ++n) {
            ASSERT_TRUE(pacer.AwaitPeriod(0, kPeriodTime).has_value());
            // A fresh stream's first two rooms waited for are too few to time a period by.
            const std::optional<int64_t> heard =
                restart || n >= 2 ? std::optional<int64_t>(roomAt(start, n) + kAhead) : std::nullopt;
            EXPECT_EQ(pacer.PeriodStart(0), heard) << "period " << n << " after the fill";
            EXPECT_EQ(pacer.Sounding(), n >= 9) << "period " << n << " after the fill";
        }
    }
}

// A sound server takes at once, right after the fill, the sound it keeps ahead of its sink:
// the room found then, without a wait, is not of the device's pace (here 3 ms late; on a
// test server 0.1-4.7 ms after the line of the later rooms, and the first notes were heard
// that much early). Its period has no time; the line starts with the first room waited for.
// A device that never makes the pacer wait still gets a line, once a buffer's worth of
// rooms were found.
TEST(DevicePacer, TheLineStartsWithTheFirstRoomThePacerWaitedFor)
{
    struct Case {
        const char* name;
        std::vector<int64_t> lateBy;
        size_t found;
        size_t untimed;
    };
    const std::vector<Case> cases = {
        {"one room found late, the next waited for 2 ms late", {3 * kMs, 0, 2 * kMs, 100000, 0, 0, 200000, 0}, 1, 3},
        {"every room found", {0, 0, 100000, 0, 0, 200000, 0, 0}, 8, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::optional<double>> errors = StartErrors(c.lateBy, c.found);
        for (size_t k = 0; k < errors.size(); ++k) {
            if (k < c.untimed) {
                EXPECT_EQ(errors[k], std::nullopt) << "period " << k << " after the fill";
                continue;
            }
            ASSERT_TRUE(errors[k].has_value()) << "period " << k << " after the fill has no time";
            EXPECT_LE(std::fabs(*errors[k]), 0.25 * kMs) << "period " << k << " after the fill";
        }
    }
}

// Each room is seen when the consumer wakes, up to a wake-up late (on a busy test machine
// the first one 0.2-2.6 ms late): a fresh stream's periods are timed once the line rests
// on three rooms, the earliest of them, and a first room seen late moves no period heard.
TEST(DevicePacer, AFirstRoomSeenLateTimesNoPeriod)
{
    const std::vector<std::pair<const char*, std::vector<int64_t>>> cases = {
        {"the first room 2 ms late", {2 * kMs, 0, 100000, 0, 0, 200000, 0, 0, 100000, 0}},
        {"the first two late", {2600000, 1500000, 0, 100000, 0, 200000, 0, 0, 100000, 0}},
    };
    for (const auto& [name, lateBy] : cases) {
        SCOPED_TRACE(name);
        const std::vector<std::optional<double>> errors = StartErrors(lateBy, 0);
        for (size_t k = 0; k < errors.size(); ++k) {
            if (k < 2) {
                EXPECT_EQ(errors[k], std::nullopt) << "period " << k << " after the fill";
                continue;
            }
            ASSERT_TRUE(errors[k].has_value()) << "period " << k << " after the fill has no time";
            EXPECT_LE(std::fabs(*errors[k]), 0.25 * kMs) << "period " << k << " after the fill";
        }
    }
}

// The line goes down at once to an early room while it is young: its first room was seen
// late, and the line started late. Its slope stays: 1.2 s of rooms on time later, the line
// still gives the room of the period 3.5 s on (a rest, taken on the slope alone) its time.
TEST(DeviceTimeline, AFirstRoomSeenLateLeavesTheSlopeAlone)
{
    for (const int64_t late : {int64_t{1000000}, int64_t{2600000}, int64_t{5000000}}) {
        SCOPED_TRACE(late);
        pcm::DeviceTimeline line(44100, kPeriod);
        const int64_t start = 1000 * kMs;
        line.Observe(start + late);
        for (int64_t k = 1; k <= 120; ++k)
            line.Observe(start + k * kPeriodTime);
        EXPECT_NEAR(static_cast<double>(line.Ahead(350)), static_cast<double>(start + 470 * kPeriodTime), 20000.0);
    }
}

// While the source rests, the consumer sleeps until the line gives the device room for
// three of its four periods (and half a millisecond), then takes them one after
// another without sleeping, and each is heard where the line puts it: the rooms
// it finds late by the sleep's slack do not bend the line.
TEST(DevicePacer, ARestingOutputSleepsUntilThreePeriodsAreFreeThenTakesThemAtOnce)
{
    std::deque<pcm::PacedDevice::Room> rooms = SettledRooms();
    // The device, left alone, has room for three periods at 1.123 s; the
    // consumer finds it at 1.1235 s, and again 30 ms later.
    for (const int64_t at : {1123500000LL, 1153500000LL})
        for (uint32_t room = 3 * kPeriod; room > 0; room -= kPeriod)
            rooms.push_back(Found(at, room, false));
    ScriptedDevice device(rooms);
    pcm::DevicePacer pacer(device);
    pacer.Started();
    for (int k = 0; k < 14; ++k)
        ASSERT_TRUE(pacer.AwaitPeriod(0, kPeriodTime).has_value());
    EXPECT_TRUE(device.sleeps.empty()) << "a source that sounds is never slept for";
    pacer.SetResting(true);
    std::vector<int64_t> heard;
    for (int k = 0; k < 6; ++k) {
        ASSERT_TRUE(pacer.AwaitPeriod(0, kPeriodTime).has_value());
        heard.push_back(Heard(pacer));
    }
    EXPECT_EQ(device.sleeps, (std::vector<int64_t>{1123500000, 1153500000}));
    // The rooms for the periods appeared at 1.103 s, 1.113 s, ...: each is heard 30 ms later.
    const std::vector<int64_t> expected{1133000000, 1143000000, 1153000000, 1163000000, 1173000000, 1183000000};
    for (size_t k = 0; k < heard.size(); ++k)
        EXPECT_NEAR(static_cast<double>(heard[k]), static_cast<double>(expected[k]), 1000) << "period " << k;
}

// A message that ends the rest wakes the consumer: it gives up the sleep and looks at its state again.
TEST(DevicePacer, AWakeEndsTheRestsSleepWithoutTakingAPeriod)
{
    ScriptedDevice device(SettledRooms());
    pcm::DevicePacer pacer(device);
    pacer.Started();
    for (int k = 0; k < 14; ++k)
        ASSERT_TRUE(pacer.AwaitPeriod(0, kPeriodTime).has_value());
    pacer.SetResting(true);
    device.woken = true;
    EXPECT_FALSE(pacer.AwaitPeriod(0, kPeriodTime).has_value());
    EXPECT_EQ(device.sleeps.size(), 1u);
    EXPECT_EQ(device.RoomsLeft(), 0u);
}

// The line holds over a rest on its slope alone for 5 s at most: then it starts afresh
// from the device's rooms, waited for period by period, and once it rests on ten of them
// the rest goes on.
TEST(DevicePacer, AfterFiveSecondsOfRestTheLineStartsAfreshBeforeTheRestGoesOn)
{
    // The room for period n after the fill appears at 1.003 s + n * 10 ms.
    const auto roomAt = [](int64_t n) { return 1003 * kMs + n * kPeriodTime; };
    std::deque<pcm::PacedDevice::Room> rooms = SettledRooms();
    // 167 batches of three periods (501 periods, the first ten to 510), each found half a millisecond late.
    for (int64_t last = 12; last <= 510; last += 3)
        for (uint32_t room = 3 * kPeriod; room > 0; room -= kPeriod)
            rooms.push_back(Found(roomAt(last) + 500000, room, false));
    for (int64_t n = 511; n <= 520; ++n)
        rooms.push_back(Found(roomAt(n), kPeriod, true));
    for (uint32_t room = 3 * kPeriod; room > 0; room -= kPeriod)
        rooms.push_back(Found(roomAt(523) + 500000, room, false));
    ScriptedDevice device(rooms);
    pcm::DevicePacer pacer(device);
    pacer.Started();
    for (int k = 0; k < 14; ++k)
        ASSERT_TRUE(pacer.AwaitPeriod(0, kPeriodTime).has_value());
    pacer.SetResting(true);
    std::vector<size_t> sleptBefore;
    for (int64_t n = 10; n <= 523; ++n) {
        sleptBefore.push_back(device.sleeps.size());
        ASSERT_TRUE(pacer.AwaitPeriod(0, kPeriodTime).has_value()) << "period " << n;
        if (n >= 511 && n <= 520) {
            EXPECT_EQ(Heard(pacer), roomAt(n) + kAhead) << "period " << n;
        }
    }
    ASSERT_EQ(device.sleeps.size(), 168u);
    EXPECT_EQ(device.sleeps[166], roomAt(510) + 500000);
    EXPECT_EQ(sleptBefore[511 - 10], 167u) << "the line started afresh without a sleep";
    EXPECT_EQ(sleptBefore[520 - 10], 167u) << "the rest went on before the line had settled";
    EXPECT_EQ(device.sleeps[167], roomAt(523) + 500000);
    EXPECT_EQ(device.RoomsLeft(), 0u);
}

// A message ends a rest at some moment within a period; a sound server reports the room
// there in whole periods, so the rooms the consumer then finds without a wait came
// 6 ms before it finds them. Ten notes, each after 150 ms of rest: every period is heard
// where the line puts it, though only the two rooms waited for after each note tell
// the line anything (taken, the found rooms moved it up to 1.5 ms off).
TEST(DevicePacer, RoomsFoundWhenARestEndsDoNotMoveTheLine)
{
    const auto roomAt = [](int64_t n) { return 1003 * kMs + n * kPeriodTime; };
    constexpr int kNotes = 10;
    constexpr int64_t kBatches = 5;
    std::deque<pcm::PacedDevice::Room> rooms = SettledRooms();
    int64_t n = 10;
    for (int note = 0; note < kNotes; ++note) {
        for (int64_t batch = 0; batch < kBatches; ++batch, n += 3)
            for (uint32_t room = 3 * kPeriod; room > 0; room -= kPeriod)
                rooms.push_back(Found(roomAt(n + 2) + 500000, room, false));
        rooms.push_back(Found(roomAt(n + 1) + 6 * kMs, 2 * kPeriod, false));
        rooms.push_back(Found(roomAt(n + 1) + 6 * kMs, kPeriod, false));
        rooms.push_back(Found(roomAt(n + 2), kPeriod, true));
        rooms.push_back(Found(roomAt(n + 3), kPeriod, true));
        n += 4;
    }
    ScriptedDevice device(rooms);
    pcm::DevicePacer pacer(device);
    pacer.Started();
    for (int k = 0; k < 14; ++k)
        ASSERT_TRUE(pacer.AwaitPeriod(0, kPeriodTime).has_value());
    n = 10;
    const auto takeHeardOnTime = [&](int64_t count) {
        for (int64_t k = 0; k < count; ++k, ++n) {
            ASSERT_TRUE(pacer.AwaitPeriod(0, kPeriodTime).has_value()) << "period " << n;
            EXPECT_NEAR(static_cast<double>(Heard(pacer)), static_cast<double>(roomAt(n) + kAhead),
                        0.25 * kMs)
                << "period " << n;
        }
    };
    for (int note = 0; note < kNotes; ++note) {
        pacer.SetResting(true);
        takeHeardOnTime(3 * kBatches);
        device.woken = true;
        EXPECT_FALSE(pacer.AwaitPeriod(0, kPeriodTime).has_value()) << "the message did not end the rest";
        device.woken = false;
        pacer.SetResting(false);
        takeHeardOnTime(4);
    }
    EXPECT_EQ(device.RoomsLeft(), 0u);
}

// After ten rooms on time, the rooms of the next 40 periods are waited for and seen
// late by the given amounts (repeated). What the device is told of silence put in,
// and how far from its room plus heardLater each of the 40 periods is heard.
struct LateRoomsSeen {
    std::vector<int64_t> silences;
    std::vector<double> errors;
};

LateRoomsSeen SeeLateRooms(const std::vector<int64_t>& lateBy, int64_t heardLater)
{
    const auto roomAt = [](int64_t n) { return 1003 * kMs + n * kPeriodTime; };
    std::deque<pcm::PacedDevice::Room> rooms = SettledRooms();
    for (int64_t n = 10; n < 50; ++n)
        rooms.push_back(Found(roomAt(n) + lateBy[static_cast<size_t>(n) % lateBy.size()], kPeriod, true));
    ScriptedDevice device(rooms);
    pcm::DevicePacer pacer(device);
    pacer.Started();
    for (int k = 0; k < 14; ++k)
        EXPECT_TRUE(pacer.AwaitPeriod(0, kPeriodTime).has_value());
    LateRoomsSeen seen;
    for (int64_t n = 10; n < 50; ++n) {
        EXPECT_TRUE(pacer.AwaitPeriod(0, kPeriodTime).has_value());
        seen.errors.push_back(static_cast<double>(Heard(pacer) - (roomAt(n) + heardLater + kAhead)));
    }
    seen.silences = device.silences;
    return seen;
}

// Rooms late by one amount again and again are the device's time moved: a sound server
// played silence after our frames without an underrun. It is reported, and the line
// follows the device from the ninth such room on. Rooms late by a busy machine's
// scattered wake-ups, or late for fewer periods, are late wake-ups: nothing is reported.
TEST(DevicePacer, RoomsLateByOneAmountAgainAndAgainAreSilencePutInAndTheLineFollowsThem)
{
    const LateRoomsSeen moved = SeeLateRooms({6 * kMs, 6 * kMs + 300000, 6 * kMs - 200000}, 6 * kMs);
    ASSERT_EQ(moved.silences.size(), 1u);
    // As far as the line lay from the rooms when it saw the move (it went up a little meanwhile).
    EXPECT_NEAR(static_cast<double>(moved.silences[0]), 5.5 * kMs, 0.5 * kMs);
    for (size_t k = 8; k < moved.errors.size(); ++k)
        EXPECT_NEAR(moved.errors[k], 0.0, 0.35 * kMs) << "period " << k << " of the late ones";

    struct Case {
        std::string what;
        std::vector<int64_t> lateBy;
    };
    const std::vector<Case> wakeUps{
        {"wake-ups late by 1.5 to 4 ms", {4 * kMs, 1500000, 3 * kMs, 1700000, 3800000}},
        {"seven rooms late by 6 ms, then one on time",
         {6 * kMs, 6 * kMs, 6 * kMs, 6 * kMs, 6 * kMs, 6 * kMs, 6 * kMs, 0}},
    };
    for (const Case& c : wakeUps)
        EXPECT_TRUE(SeeLateRooms(c.lateBy, 0).silences.empty()) << c.what;
}
