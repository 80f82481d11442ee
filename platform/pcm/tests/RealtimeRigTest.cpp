// The real-time tests' rule for setting a run aside: only what the machine showed of
// itself counts (a probe thread of the test's own woken late, the recorder losing sound,
// busy processors). What the code under test showed of itself (dry spells, its own lines,
// late sends) never sets a run aside: the run counts, and those are its failures, unless
// the machine stalled long enough to account for them.
#include "CpuPressure.h"
#include "OwnEvidence.h"
#include "UndisturbedRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int64_t kMs = 1000000;

}  // namespace

TEST(RealtimeRig, OnlyTheMachineSetsARunAsideAndWhatTheCodeShowedOfItselfFailsTheRun)
{
    struct Case {
        const char* what;
        pcm_test::Disturbances machine;
        pcm_test::OwnEvidence own;
        const char* reason;
        const char* faults;
    };
    const Case cases[] = {
        {"a quiet machine; our stream ran dry and a message went out late", {"", 4500000, 0.05}, {0, 3, 0, 12 * kMs},
         "", "the sound server's stream ran dry 3 times; a message was sent 12.0 ms after its due time"},
        {"a quiet machine; our device ran dry and the program said so", {}, {2, 0, 1, 0}, "",
         "the sound device ran dry 2 times; the program said once that it ran out of sound"},
        {"a quiet machine; a message sent as late as may be", {}, {0, 0, 0, 10 * kMs}, "", ""},
        // A stall the code showed nothing of may have moved what was measured.
        {"the probe woke 6 ms late; nothing of ours", {"", 6000000, 0}, {},
         "a thread of the test's own woke 6.0 ms after its time", ""},
        {"the probe woke 4.5 ms late; nothing of ours", {"", 4500000, 0}, {}, "", ""},
        {"the probe woke 11 ms late; a message sent 12 ms late", {"", 11000000, 0}, {0, 0, 0, 12 * kMs},
         "a thread of the test's own woke 11.0 ms after its time", "a message was sent 12.0 ms after its due time"},
        // Too short a stall to empty a stream, or to hold up a send that long: the code's own doing.
        {"the probe woke 9 ms late; our stream ran dry", {"", 9000000, 0}, {0, 1, 0, 0}, "",
         "the sound server's stream ran dry once"},
        {"the probe woke 12 ms late; our device ran dry (a resting output keeps 10 ms)", {"", 12000000, 0},
         {1, 0, 0, 0}, "a thread of the test's own woke 12.0 ms after its time", "the sound device ran dry once"},
        {"the probe woke 9 ms late; the program ran out of sound", {"", 9000000, 0}, {0, 0, 1, 0}, "",
         "the program said once that it ran out of sound"},
        {"the probe woke 9 ms late; a message sent 25 ms late", {"", 9000000, 0}, {0, 0, 0, 25 * kMs}, "",
         "a message was sent 25.0 ms after its due time"},
        {"the probe woke 24 ms late; our stream ran dry and a message went 25 ms late", {"", 24000000, 0},
         {0, 1, 0, 25 * kMs}, "a thread of the test's own woke 24.0 ms after its time",
         "the sound server's stream ran dry once; a message was sent 25.0 ms after its due time"},
        {"the probe woke 22 ms late; a message sent 25 ms late", {"", 22000000, 0}, {0, 0, 0, 25 * kMs}, "",
         "a message was sent 25.0 ms after its due time"},
        {"the recorder lost sound; our stream ran dry", {"the recorder lost sound 2 times", 0, 0}, {0, 1, 0, 0},
         "the recorder lost sound 2 times", "the sound server's stream ran dry once"},
        {"processors busy a third of the run", {"", 0, 0.34}, {},
         "some task waited for a processor 34 % of the run (/proc/pressure/cpu)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int runs = 0;
        const std::string disturbed = pcm_test::RunUndisturbed(2, [&](int) {
            ++runs;
            return c.machine;
        }, c.own);
        if (*c.reason == '\0') {
            EXPECT_EQ(disturbed, "");
            EXPECT_EQ(runs, 1) << "the first run counts";
        } else {
            EXPECT_EQ(disturbed, std::string("The machine disturbed every one of 2 runs:\n  run 1: ") + c.reason +
                                     "\n  run 2: " + c.reason);
            EXPECT_EQ(runs, 2);
        }
        EXPECT_EQ(pcm_test::Faults(c.own), c.faults);
    }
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
