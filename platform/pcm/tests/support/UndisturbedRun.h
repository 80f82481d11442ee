#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "OwnEvidence.h"

namespace pcm_test {

// What the machine showed of itself during a run: the only evidence on which a run is
// set aside, for the code under test cannot bring any of it about. What that code shows
// of itself (its device's or its stream's dry spells, its own lines, its late sends, the
// pace it keeps) never sets a run aside, however busy the machine: a fault of ours shows
// there too, so it counts as a failure (OwnEvidence) unless what the machine showed
// accounts for it.
struct Disturbances {
    // Why the recording cannot be trusted (SinkCapture::LostSound), or empty.
    std::string lostSound;
    // The most a thread of the test's own woke after its time (nanoseconds): a WakeUpProbe,
    // or a thread the test stalls on purpose.
    int64_t lateWakeUp = 0;
    // The share of the run's time in which some task of the system waited for a
    // processor (CpuPressure), from 0 to 1.
    double cpuPressure = 0;
};

// A thread of the test's own that wakes this much after its time was held up by the
// machine. Below the lateness that fails a send of ours (kLateSend), so that a stall of
// the machine that held up a send of ours that long held up a probe (WakeUpProbe) too,
// and accounts for it.
constexpr int64_t kLateWakeUp = 5000000;
// Some task waited for a processor this much of the run: the machine was busy.
constexpr double kBusyCpu = 0.1;
// The least stall of the machine that can let a stream of ours run dry: the one 10 ms
// period a resting output leaves in the sound device's 40 ms buffer when it wakes to top
// it up (a sounding one leaves more, a sound effect's stream more still). A shorter one
// leaves a dry spell to the code under test.
constexpr int64_t kStallThatEmptiesAStream = 10000000;

// Why the run is set aside, or an empty text. A late thread of the test's own sets the
// run aside only where it accounts for every fault the code under test showed of itself
// (own): a send late by more than the stall (less the probe's period) or a dry spell
// after a stall shorter than kStallThatEmptiesAStream was the code's own doing, and the
// run counts. Where the code showed no fault, any late thread sets the run aside: the
// stall may have moved what the run measured (a virtual machine's processors are held up
// that long every few seconds, so that such runs are often repeated there).
std::string Reason(const Disturbances& disturbances, const OwnEvidence& own = {});

// A busy machine makes every run slower: no run starts after this much time from the
// first one, so that the test ends within its limit, however many runs it may take.
constexpr std::chrono::seconds kRunsFor{60};

// Real-time measurements on a shared machine: runs attempt (given its number, from 1)
// until one run is undisturbed (Reason of what attempt returns, with what it left in own,
// is empty), at most attempts times (fewer when kRunsFor has passed). Each run set aside
// is printed with its reason. Returns an empty text once a run was undisturbed, else a
// message that lists the reasons of every run, for VELL_EXPECT_MEASURED. A real fault
// shows in every run, so repeating never lets one pass.
std::string RunUndisturbed(int attempts, const std::function<Disturbances(int)>& attempt,
                           const OwnEvidence& own = {});

// Whether a test whose runs were all disturbed fails (scripts/test --realtime sets
// VELL_REALTIME_MUST_MEASURE=1) rather than being skipped.
bool MustMeasure();

}  // namespace pcm_test

// In a test body, after RunUndisturbed: when every run was disturbed, ends the test,
// skipped with the reasons (the machine could not be measured), or failed with them
// where a measurement is required (MustMeasure).
#define VELL_EXPECT_MEASURED(disturbed)                           \
    do {                                                          \
        const std::string vellDisturbed = (disturbed);            \
        if (!vellDisturbed.empty()) {                             \
            if (::pcm_test::MustMeasure())                        \
                FAIL() << vellDisturbed;                          \
            else                                                  \
                GTEST_SKIP() << vellDisturbed;                    \
        }                                                         \
    } while (false)
