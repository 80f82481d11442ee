// The real-time tests' rule: a fault of ours (a late send, a dry spell, a "ran out of
// sound" line, a pace off the device's clock) is excused only by a stall of the machine
// that overlaps it in time and is long enough, one stall for one fault; CPU pressure alone
// excuses nothing. An event a stall overlapped is left out, and a run counts on the rest
// when three quarters of its events are left.
#include "CpuPressure.h"
#include "MachineWatch.h"
#include "OwnEvidence.h"
#include "UndisturbedRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int64_t kMs = 1000000;
constexpr int64_t kSecond = 1000 * kMs;

// A stall that ended at at seconds, late by late.
pcm_test::Stall StallAt(double at, int64_t late)
{
    const auto to = static_cast<int64_t>(at * kSecond);
    return {to - late - 2 * kMs, to, late};
}

// A stall of a probe that stood waited of its late ready to run, held up by a busy processor.
pcm_test::Stall WaitedAt(double at, int64_t late, int64_t waited)
{
    pcm_test::Stall stall = StallAt(at, late);
    stall.waited = waited;
    return stall;
}

pcm_test::Stretch EventAt(double at)
{
    const auto from = static_cast<int64_t>(at * kSecond);
    return {from, from + 50 * kMs};
}

}  // namespace

TEST(RealtimeRig, AFaultOfOursIsExcusedOnlyByAStallThatOverlapsItAndEventsAStallOverlappedAreLeftOut)
{
    const auto events = [](int count) {
        std::vector<pcm_test::Stretch> all;
        for (int k = 0; k < count; ++k)
            all.push_back(EventAt(1.0 + k * 0.5));
        return all;
    };
    struct Case {
        const char* what;
        pcm_test::Disturbances machine;
        std::vector<pcm_test::Fault> faults;
        std::vector<pcm_test::Stretch> events;
        const char* faultsLeft;
        const char* setAside;
        std::vector<bool> kept;
    };
    const std::vector<Case> cases{
        {"a quiet machine; our stream ran dry and a message went out late",
         {},
         {pcm_test::DrySpell("the sound server's stream ran dry", 2 * kSecond),
          pcm_test::LateSend(3 * kSecond, 3 * kSecond + 12 * kMs)},
         events(4),
         "the sound server's stream ran dry; a message was sent 12.0 ms after its due time",
         "",
         {true, true, true, true}},
        {"a message sent as late as may be", {}, {pcm_test::LateSend(kSecond, kSecond + 10 * kMs)}, {}, "", "", {}},
        {"a dry spell seen 20 ms after a stall of 30 ms ended",
         {"", {StallAt(2.0, 30 * kMs)}},
         {pcm_test::DrySpell("the sound device ran dry", 2 * kSecond + 20 * kMs)},
         {},
         "",
         "",
         {}},
        {"the same dry spell a second after the stall",
         {"", {StallAt(2.0, 30 * kMs)}},
         {pcm_test::DrySpell("the sound device ran dry", 3 * kSecond + 20 * kMs)},
         {},
         "the sound device ran dry",
         "",
         {}},
        {"one dry spell seen by the device, the server and the log: one fault",
         {},
         {pcm_test::DrySpell("the sound device ran dry", 2 * kSecond + 10 * kMs),
          pcm_test::DrySpell("the sound server's stream ran dry", 2 * kSecond + 20 * kMs),
          pcm_test::DrySpell("the program said that it ran out of sound", 2 * kSecond + 30 * kMs)},
         {},
         "the sound device ran dry, the sound server's stream ran dry and the program said that it ran out of sound",
         "",
         {}},
        {"one stall overlapping one dry spell seen thrice: excused",
         {"", {StallAt(2.0, 30 * kMs)}},
         {pcm_test::DrySpell("the sound device ran dry", 2 * kSecond + 10 * kMs),
          pcm_test::DrySpell("the sound server's stream ran dry", 2 * kSecond + 20 * kMs),
          pcm_test::DrySpell("the program said that it ran out of sound", 2 * kSecond + 30 * kMs)},
         {},
         "",
         "",
         {}},
        {"one long stall, two dry spells 300 ms apart in it: it excuses one",
         {"", {StallAt(2.5, 600 * kMs)}},
         {pcm_test::DrySpell("the sound device ran dry", 2 * kSecond),
          pcm_test::DrySpell("the sound server's stream ran dry", 2 * kSecond + 300 * kMs)},
         {},
         "the sound server's stream ran dry",
         "",
         {}},
        {"two stalls, two dry spells 300 ms apart: both excused",
         {"", {StallAt(2.0, 30 * kMs), StallAt(2.3, 12 * kMs)}},
         {pcm_test::DrySpell("the sound device ran dry", 2 * kSecond + 10 * kMs),
          pcm_test::DrySpell("the sound server's stream ran dry", 2 * kSecond + 310 * kMs)},
         {},
         "",
         "",
         {}},
        {"seven dry spells a second apart and one stall of 18 ms: six fail",
         {"", {StallAt(3.0, 18 * kMs)}},
         {pcm_test::DrySpell("a", 1 * kSecond), pcm_test::DrySpell("b", 2 * kSecond),
          pcm_test::DrySpell("c", 3 * kSecond), pcm_test::DrySpell("d", 4 * kSecond),
          pcm_test::DrySpell("e", 5 * kSecond), pcm_test::DrySpell("f", 6 * kSecond),
          pcm_test::DrySpell("g", 7 * kSecond)},
         {},
         "a; b; d; e; f; g",
         "",
         {}},
        {"a stall too short to empty a stream",
         {"", {StallAt(2.0, 7 * kMs)}},
         {pcm_test::DrySpell("the program said that it ran out of sound", 2 * kSecond + 10 * kMs)},
         {},
         "the program said that it ran out of sound",
         "",
         {}},
        // A probe cannot tell where in its 2 ms sleep the machine held it.
        {"a stall seen 8.5 ms late may have lasted the 10 ms that empty a stream",
         {"", {StallAt(2.0, 8500000)}},
         {pcm_test::DrySpell("the program said that it ran out of sound", 2 * kSecond + 10 * kMs)},
         {},
         "",
         "",
         {}},
        // The device sees silence the server put in only after a run of late rooms, or
        // after a rest.
        {"the device sees the server's dry spell a quarter second on: one fault, one stall",
         {"", {StallAt(2.0, 30 * kMs)}},
         {pcm_test::DrySpell("the sound server's stream ran dry", 2 * kSecond + 20 * kMs),
          pcm_test::DrySpell("the sound device ran dry", 2 * kSecond + 270 * kMs, pcm_test::kDeviceSeesDrySpellsLate)},
         {},
         "",
         "",
         {}},
        {"the device sees it 3 s on, after a rest",
         {"", {StallAt(2.0, 30 * kMs)}},
         {pcm_test::DrySpell("the sound server's stream ran dry", 2 * kSecond + 20 * kMs),
          pcm_test::DrySpell("the sound device ran dry", 5 * kSecond + 20 * kMs, pcm_test::kDeviceSeesDrySpellsLate)},
         {},
         "",
         "",
         {}},
        {"the device's dry spell 6 s on is another",
         {"", {StallAt(2.0, 30 * kMs)}},
         {pcm_test::DrySpell("the sound server's stream ran dry", 2 * kSecond + 20 * kMs),
          pcm_test::DrySpell("the sound device ran dry", 8 * kSecond + 20 * kMs, pcm_test::kDeviceSeesDrySpellsLate)},
         {},
         "the sound device ran dry",
         "",
         {}},
        {"two server dry spells and three of the device: one for each",
         {"", {StallAt(2.0, 30 * kMs), StallAt(4.0, 30 * kMs)}},
         {pcm_test::DrySpell("the sound server's stream ran dry", 2 * kSecond + 20 * kMs),
          pcm_test::DrySpell("the sound server's stream ran dry", 4 * kSecond + 20 * kMs),
          pcm_test::DrySpell("the sound device ran dry", 2 * kSecond + 300 * kMs, pcm_test::kDeviceSeesDrySpellsLate),
          pcm_test::DrySpell("the sound device ran dry", 4 * kSecond + 300 * kMs, pcm_test::kDeviceSeesDrySpellsLate),
          pcm_test::DrySpell("the sound device ran dry", 4 * kSecond + 600 * kMs, pcm_test::kDeviceSeesDrySpellsLate)},
         {},
         "the sound device ran dry",
         "",
         {}},
        {"a run of the device's dry spells after one of the server: the rest are faults",
         {"", {StallAt(2.0, 30 * kMs)}},
         {pcm_test::DrySpell("the sound server's stream ran dry", 2 * kSecond + 20 * kMs),
          pcm_test::DrySpell("the sound device ran dry", 2 * kSecond + 300 * kMs, pcm_test::kDeviceSeesDrySpellsLate),
          pcm_test::DrySpell("the sound device ran dry", 2 * kSecond + 600 * kMs, pcm_test::kDeviceSeesDrySpellsLate),
          pcm_test::DrySpell("the sound device ran dry", 2 * kSecond + 900 * kMs, pcm_test::kDeviceSeesDrySpellsLate)},
         {},
         "the sound device ran dry; the sound device ran dry",
         "",
         {}},
        {"a message sent 25 ms late in a stall of 22 ms",
         {"", {StallAt(2.02, 22 * kMs)}},
         {pcm_test::LateSend(2 * kSecond, 2 * kSecond + 25 * kMs)},
         {},
         "a message was sent 25.0 ms after its due time",
         "",
         {}},
        {"a message sent 25 ms late in a stall of 24 ms",
         {"", {StallAt(2.025, 24 * kMs)}},
         {pcm_test::LateSend(2 * kSecond, 2 * kSecond + 25 * kMs)},
         {},
         "",
         "",
         {}},
        {"the processors busy 60 % of the run; a message sent 15 ms late",
         {"", {}, 0.6},
         {pcm_test::LateSend(2 * kSecond, 2 * kSecond + 15 * kMs)},
         events(4),
         "a message was sent 15.0 ms after its due time",
         "",
         {true, true, true, true}},
        {"the processors busy 30 % of the run; a dry spell a 7 ms stall overlapped",
         {"", {StallAt(2.0, 7 * kMs)}, 0.3},
         {pcm_test::DrySpell("the sound device ran dry", 2 * kSecond + 20 * kMs)},
         {},
         "",
         "",
         {}},
        {"the processors busy 30 % of the run; two dry spells and one 7 ms stall",
         {"", {StallAt(2.0, 7 * kMs)}, 0.3},
         {pcm_test::DrySpell("the sound device ran dry", 2 * kSecond + 20 * kMs),
          pcm_test::DrySpell("the sound device ran dry", 4 * kSecond)},
         {},
         "the sound device ran dry",
         "",
         {}},
        {"the processors busy 60 % of the run; nothing of ours", {"", {}, 0.6}, {}, events(4), "", "",
         {true, true, true, true}},
        {"stalls overlap two of eight events: the run counts on six",
         {"", {StallAt(1.03, 8 * kMs), StallAt(3.52, 6 * kMs)}},
         {},
         events(8),
         "",
         "",
         {false, true, true, true, true, false, true, true}},
        {"stalls overlap three of eight events",
         {"", {StallAt(1.03, 8 * kMs), StallAt(2.03, 6 * kMs), StallAt(3.52, 6 * kMs)}},
         {},
         events(8),
         "",
         "stalls of the machine overlapped 3 of 8 events (8.0 ms at 1.030 s; 6.0 ms at 2.030 s; 6.0 ms at 3.520 s)",
         {false, true, false, true, true, false, true, true}},
        {"a stall of 6 ms overlaps events that only a stall of 10 ms can move",
         {"", {StallAt(1.03, 6 * kMs), StallAt(1.53, 6 * kMs)}},
         {},
         {{kSecond, kSecond + 50 * kMs, 10 * kMs}, {kSecond + 500 * kMs, kSecond + 550 * kMs, 10 * kMs}},
         "",
         "",
         {true, true}},
        {"stalls overlap all of seven events: five are named",
         {"",
          {StallAt(1.01, 6 * kMs), StallAt(1.51, 6 * kMs), StallAt(2.01, 6 * kMs), StallAt(2.51, 6 * kMs),
           StallAt(3.01, 6 * kMs), StallAt(3.51, 7 * kMs), StallAt(4.01, 7 * kMs)}},
         {},
         events(7),
         "",
         "stalls of the machine overlapped 7 of 7 events (6.0 ms at 1.010 s; 6.0 ms at 1.510 s; 6.0 ms at 2.010 s; "
         "6.0 ms at 2.510 s; 6.0 ms at 3.010 s; 2 more)",
         {false, false, false, false, false, false, false}},
        {"a dry spell a stall excused: the events after it are left out",
         {"", {StallAt(1.6, 30 * kMs)}},
         {pcm_test::DrySpell("the sound device ran dry", 1 * kSecond + 650 * kMs)},
         events(8),
         "",
         "stalls of the machine overlapped 7 of 8 events (30.0 ms at 1.600 s)",
         {true, false, false, false, false, false, false, false}},
        {"a stall between the events and no fault", {"", {StallAt(1.3, 26 * kMs)}}, {}, events(2), "", "",
         {true, true}},
        {"stalls overlap events and a fault of ours no stall overlaps",
         {"", {StallAt(1.03, 8 * kMs), StallAt(1.53, 8 * kMs)}},
         {pcm_test::DrySpell("the sound device ran dry", 5 * kSecond)},
         events(2),
         "the sound device ran dry",
         "",
         {false, false}},
        // A thread of ours is not sure to find another processor free: a probe's wait for
        // a busy processor is a stall like any other.
        {"a probe 14 ms late, all of it waiting for a busy processor",
         {"", {WaitedAt(2.0, 14 * kMs, 14 * kMs)}},
         {pcm_test::DrySpell("the sound device ran dry", 2 * kSecond + 20 * kMs)},
         {},
         "",
         "",
         {}},
        {"the recorder lost sound", {"the recorder lost sound 2 times"}, {}, events(2), "",
         "the recorder lost sound 2 times", {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pcm_test::Judgement judged = pcm_test::Judge({c.machine, c.faults, c.events});
        EXPECT_EQ(judged.faults, c.faultsLeft);
        EXPECT_EQ(judged.setAside, c.setAside);
        EXPECT_EQ(judged.kept, c.kept);
    }
}

// A run with a fault of ours counts at once and fails; runs set aside are repeated.
TEST(RealtimeRig, AFaultOfOursEndsTheRunsAndRunsSetAsideAreRepeated)
{
    int runs = 0;
    const pcm_test::Measured failed = pcm_test::RunMeasured(3, [&](int) {
        ++runs;
        return pcm_test::Run{{"", {StallAt(1.03, 8 * kMs)}}, {pcm_test::LateSend(kSecond, kSecond + 15 * kMs)},
                             {EventAt(1.0)}};
    });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(failed.run, 1);
    EXPECT_EQ(failed.unmeasured, "");
    EXPECT_EQ(failed.judged.faults, "a message was sent 15.0 ms after its due time");

    runs = 0;
    const pcm_test::Measured unmeasured = pcm_test::RunMeasured(2, [&](int) {
        ++runs;
        return pcm_test::Run{{"", {StallAt(1.03, 8 * kMs)}}, {}, {EventAt(1.0)}};
    });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(unmeasured.run, 0);
    EXPECT_EQ(unmeasured.unmeasured,
              "The machine left too little to measure in every one of 2 runs:\n"
              "  run 1: stalls of the machine overlapped 1 of 1 events (8.0 ms at 1.030 s)\n"
              "  run 2: stalls of the machine overlapped 1 of 1 events (8.0 ms at 1.030 s)");
}

// Messages due together go out at one wake-up: one stall holds them all up, and they are one late send.
TEST(RealtimeRig, MessagesDueTogetherAreOneSend)
{
    const std::vector<int64_t> due{kSecond, kSecond, kSecond + 500000, 2 * kSecond, 3 * kSecond};
    const std::vector<int64_t> sent{kSecond + 11 * kMs, kSecond + 12 * kMs, kSecond + 13 * kMs, 2 * kSecond + 4 * kMs,
                                    3 * kSecond + 15 * kMs};
    const std::vector<pcm_test::Fault> faults = pcm_test::LateSends(due, sent);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].what, "a message was sent 12.5 ms after its due time");
    EXPECT_EQ(faults[1].what, "a message was sent 15.0 ms after its due time");
    const pcm_test::Judgement judged = pcm_test::Judge({{"", {StallAt(1.013, 12 * kMs)}}, faults, {}});
    EXPECT_EQ(judged.faults, "a message was sent 15.0 ms after its due time");
}

// A log read as it grows: each phrase once, also one cut by the end of what was written.
TEST(RealtimeRig, APhraseInAGrowingLogIsCountedOnce)
{
    const std::string path = testing::TempDir() + "growing.log";
    std::filesystem::remove(path);
    pcm_test::PhraseCount count(path, {"Implicit underrun of", "Actual underrun of"});
    EXPECT_EQ(count(), 0u) << "no file yet";
    const auto append = [&path](const std::string& text) {
        std::ofstream out(path, std::ios::app);
        out << text;
    };
    append("D: Actual underrun of 'a'\nD: Implicit under");
    EXPECT_EQ(count(), 1u);
    append("run of 'b'\nD: Actual underrun of 'c'\n");
    EXPECT_EQ(count(), 3u);
    EXPECT_EQ(count(), 3u) << "nothing added";
    append("Actual underrun of");
    EXPECT_EQ(count(), 4u);
    std::filesystem::remove(path);
}

// The kernel's count of the time some task waited for a processor, in microseconds.
TEST(RealtimeRig, TheCpuPressureIsTheShareOfTimeSomeTaskWaited)
{
    const std::string path = testing::TempDir() + "cpu-pressure";
    const auto write = [&path](const std::string& text) {
        std::ofstream out(path, std::ios::trunc);
        out << text;
    };
    const auto pressure = [](uint64_t total) {
        return "some avg10=1.20 avg60=0.50 avg300=0.10 total=" + std::to_string(total) +
               "\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n";
    };
    write(pressure(123456));
    EXPECT_EQ(pcm_test::CpuPressure::ReadWaited(path), 123456u);
    const pcm_test::CpuPressure unchanged(path);
    EXPECT_EQ(unchanged.Share(), 0.0);
    // An hour of waiting in the moment since the start: every bit of it.
    write(pressure(123456 + 3600000000ULL));
    EXPECT_EQ(unchanged.Share(), 1.0);

    write("full avg10=0.00 avg60=0.00 avg300=0.00 total=99\n");
    EXPECT_EQ(pcm_test::CpuPressure::ReadWaited(path), std::nullopt);
    std::filesystem::remove(path);
    EXPECT_EQ(pcm_test::CpuPressure::ReadWaited(path), std::nullopt);
    EXPECT_EQ(pcm_test::CpuPressure(path).Share(), 0.0) << "a system that does not tell";
}
