#pragma once

#include <cstdint>
#include <string>

namespace pcm_test {

// What the code under test showed of itself during a run that the machine did not
// disturb (UndisturbedRun): each is a fault of ours, never a reason to set the run aside.
struct OwnEvidence {
    // The sound device's own count of times it ran dry.
    uint64_t underruns = 0;
    // Times the sound server says a stream of ours ran dry (PulseNullSink::Underruns),
    // beyond those the test brings about itself (a stall, the end of a sound).
    uint64_t serverUnderruns = 0;
    // The lines in which the program said that its sound output ran out of sound.
    uint64_t ranOutLines = 0;
    // The most any message reached its output after its due time (nanoseconds).
    int64_t latestSend = 0;
};

// A message that reaches its output this much after its due time was sent late by the
// program: the output's thread wakes at the time, unless the machine held it up, which
// then held up a probe thread of the test's own about as long (Reason). Later than this,
// the built-in synthesizer sounds it late too (it takes messages up to 10 ms late at
// their time).
constexpr int64_t kLateSend = 10000000;

// The faults the evidence shows, or an empty text.
std::string Faults(const OwnEvidence& evidence);

}  // namespace pcm_test
