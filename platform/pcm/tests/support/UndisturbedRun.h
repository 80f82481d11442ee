#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "OwnEvidence.h"
#include "WakeUpProbe.h"

namespace pcm_test {

// What the machine showed of itself during a run, apart from the code under test.
struct Disturbances {
    // Why the recording cannot be trusted (SinkCapture::LostSound), or empty: the run is
    // set aside, for what was heard was not all recorded.
    std::string lostSound;
    // The stalls of the machine, with their times (WakeUpProbe; a thread the test stalls on
    // purpose that woke late adds its own).
    std::vector<Stall> stalls;
    // The share of the run's time in which some task of the system waited for a processor
    // (CpuPressure), from 0 to 1. Threads of ours add to it (the render thread, the server
    // we feed, a child process), so it excuses nothing and leaves nothing out by itself: a
    // busy machine that moved what was measured held up a probe too. It is printed.
    double cpuPressure = 0;
    // When the watch began (steady clock, nanoseconds), for printing times in the run.
    int64_t origin = 0;
};

// A stretch of the steady clock (nanoseconds) in which a stall of the machine may have
// moved a measured event (a note, a stroke, a period, a send), and the least stall that
// can move it (a shorter one leaves it where it was: the sound device's buffer covers it).
struct Stretch {
    int64_t from = 0;
    int64_t to = 0;
    int64_t needs = 0;
};

// One fault for each time a dry spell of what was seen (CountWatch), but for those seen in
// stretches in which the test lets the stream run dry on purpose; echoes as DrySpell's.
std::vector<Fault> DrySpells(const std::string& what, const std::vector<int64_t>& seen,
                             const std::vector<Stretch>& onPurpose = {}, int64_t echoes = 0);

// One run: what the machine showed, the faults the code under test showed of itself, and
// the events measured, each with the stretch in which it could have been moved.
struct Run {
    Disturbances machine;
    std::vector<Fault> faults;
    std::vector<Stretch> events;
};

// How a run is judged.
struct Judgement {
    // The faults of ours that no stall accounts for, "; "-joined: the run counts and fails.
    std::string faults;
    // The faults of ours a stall accounted for, each with its stall, "; "-joined.
    std::string excused;
    // Why the run is set aside, or empty when it counts.
    std::string setAside;
    // For each event, whether it counts: false where a stall that can move it overlapped
    // its stretch.
    std::vector<bool> kept;
};

// The CPU pressure (Disturbances::cpuPressure) from which a stall that overlaps a fault of
// ours accounts for it whatever its length.
constexpr double kBusyProcessors = 0.1;

// A run counts on the events no stall overlapped when at least this share of them is left.
constexpr double kEnoughEvents = 0.75;

// The rule. Each fault of ours is excused only by a stall of the machine that overlaps it
// in time and is at least as long as the fault needs (any length on busy processors:
// kBusyProcessors), one stall for one fault; a fault left unexcused makes the run count
// and fail, whatever else the machine did. Otherwise an event
// is left out where a stall overlaps its stretch, and the run counts on the rest when at
// least kEnoughEvents of them are left; a recorder that lost sound sets the run aside.
Judgement Judge(const Run& run);

// A busy machine makes every run slower: no run starts after this much time from the
// first one, so that the test ends within its limit, however many runs it may take.
constexpr std::chrono::seconds kRunsFor{60};

// The outcome of RunMeasured: the judgement of the run that counted (or of the last one),
// and why every run was set aside, or empty, for VELL_EXPECT_MEASURED.
struct Measured {
    Judgement judged;
    std::string unmeasured;
    // The run that counted, from 1; 0 when none did.
    int run = 0;
};

// Real-time measurements on a shared machine: runs attempt (given its number, from 1) until
// one counts (Judge), at most attempts times (fewer when kRunsFor has passed). Prints what
// each run showed: the stalls and when, the pressure, the faults excused and by what, the
// events left out. A fault of ours shows in every run, so repeating never lets one pass.
Measured RunMeasured(int attempts, const std::function<Run(int)>& attempt);

// The events of judged that count, out of values (one for each event).
template <typename T>
std::vector<T> Kept(const std::vector<T>& values, const Judgement& judged)
{
    std::vector<T> kept;
    for (size_t i = 0; i < values.size() && i < judged.kept.size(); ++i) {
        if (judged.kept[i])
            kept.push_back(values[i]);
    }
    return kept;
}

// Whether a test whose runs were all set aside fails (scripts/test --realtime sets
// VELL_REALTIME_MUST_MEASURE=1) rather than being skipped.
bool MustMeasure();

}  // namespace pcm_test

// In a test body, after RunMeasured and after every check that does not need a measurement:
// when every run was set aside, ends the test, skipped with the reasons (the machine left
// too little to measure), or failed with them where a measurement is required (MustMeasure).
#define VELL_EXPECT_MEASURED(unmeasured)                          \
    do {                                                          \
        const std::string vellUnmeasured = (unmeasured);          \
        if (!vellUnmeasured.empty()) {                            \
            if (::pcm_test::MustMeasure())                        \
                FAIL() << vellUnmeasured;                         \
            else                                                  \
                GTEST_SKIP() << vellUnmeasured;                   \
        }                                                         \
    } while (false)
