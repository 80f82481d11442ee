#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace pcm_test {

// What shows, apart from the sound measured, that the machine disturbed a run. How
// the sound was heard is never a reason: a steady fault (every note from some note
// on heard later, say) would read as a busy machine and pass in every run.
struct Disturbances {
    // The sound device's own count of times it ran dry.
    uint64_t underruns = 0;
    // Times the sound server says a stream of ours ran dry (PulseNullSink::Underruns),
    // which reaches no client: the server plays silence in the middle of the stream.
    // Those the test brings about itself (a stall, the end of a sound) are not counted.
    uint64_t serverUnderruns = 0;
    // Why the recording cannot be trusted (SinkCapture::LostSound), or empty.
    std::string lostSound;
    // The most any message reached its output after its due time (nanoseconds).
    int64_t latestSend = 0;
    // The most a thread beside the code measured woke after its time (nanoseconds):
    // the stalling render thread, or a WakeUpProbe.
    int64_t lateWakeUp = 0;
};

// A message that reaches its output this much after its due time was held up by the
// machine: the output's sending thread runs at a raised priority and wakes at the time.
constexpr int64_t kLateSend = 5000000;
// A thread that wakes this much after its time was held up by the machine: on an idle
// one, threads of any priority wake within a fraction of a millisecond.
constexpr int64_t kLateWakeUp = 5000000;

// Why the run is set aside, or an empty text.
std::string Reason(const Disturbances& disturbances);

// A busy machine makes every run slower: no run starts after this much time from the
// first one, so that the test ends within its limit, however many runs it may take.
constexpr std::chrono::seconds kRunsFor{60};

// Real-time measurements on a shared machine: runs attempt (given its number,
// from 1) until one run is undisturbed, at most attempts times (fewer when kRunsFor
// has passed). attempt
// returns why its run was disturbed (Reason), or an empty text for an
// undisturbed run. Each run set aside is printed with its reason. Returns an
// empty text once a run was undisturbed, else a message that lists the reasons
// of every run, for VELL_EXPECT_MEASURED. A real fault shows in every run, so
// repeating never lets one pass.
std::string RunUndisturbed(int attempts, const std::function<std::string(int)>& attempt);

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
