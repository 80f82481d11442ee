// The built-in synthesizer on a real sound server, in real time: every note
// sounds one constant latency after its due time, also between the sound
// device's periods.
#include "OnsetFinder.h"
#include "PulseNullSink.h"
#include "SinkCapture.h"
#include "SynthesizerSink.h"
#include "UndisturbedRun.h"

#include "vell_midi/Destinations.h"

#include "endpoints/Endpoints.h"
#include "sys/SteadyTimeSource.h"
#include "sys/WorkerThread.h"

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <future>
#include <string>
#include <vector>

namespace {

constexpr int64_t kMs = 1000000;
constexpr int kNotes = 60;
// How far a note may be heard from the constant latency (the median), for 99%
// of the notes: the synthesizer's 64-frame block alone spreads them over 1.45 ms.
constexpr double kSpreadLimit = 1.5 * kMs;
// A send this late, or a jump of every later note by this much, is the
// machine's doing, not the synthesizer's.
constexpr int64_t kLateSend = 5 * kMs;
constexpr double kStep = 5.0 * kMs;

void SleepUntil(int64_t t)
{
    const timespec at{static_cast<time_t>(t / 1000000000), static_cast<long>(t % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
    }
}

// Sends a claves note at each due time, at that time, from a thread of the
// MIDI output's priority; returns the latest send.
int64_t SendNotes(vell_midi::Sink& sink, const std::vector<int64_t>& due)
{
    std::promise<int64_t> latest;
    sys::WorkerThread sender("note_sender", sys::WorkerThread::Priority::High, [&](const sys::StopToken&) {
        int64_t worst = 0;
        for (const int64_t t : due) {
            SleepUntil(t);
            worst = std::max(worst, sys::SteadyTimeSource::Instance().Now() - t);
            const uint8_t on[3] = {0x99, 75, 127};
            sink.Send(on, 3, t);
            SleepUntil(t + 40 * kMs);
            const uint8_t off[3] = {0x89, 75, 0};
            sink.Send(off, 3, t + 40 * kMs);
        }
        latest.set_value(worst);
    });
    return latest.get_future().get();
}

// Every note from some note on heard the same amount later, the notes on each
// side within the limit of one latency: silence the server put in without
// reporting an underrun.
std::string Step(const std::vector<double>& late)
{
    for (size_t j = 1; j < late.size(); ++j) {
        const auto [beforeLeast, beforeMost] = std::minmax_element(late.begin(), late.begin() + j);
        const auto [afterLeast, afterMost] = std::minmax_element(late.begin() + j, late.end());
        if (*afterLeast - *beforeMost > kStep && *beforeMost - *beforeLeast <= 2 * kSpreadLimit &&
            *afterMost - *afterLeast <= 2 * kSpreadLimit)
            return "every note from note " + std::to_string(j) + " on was heard " +
                   std::to_string((*afterLeast - *beforeMost) / kMs) + " ms later";
    }
    return "";
}

}  // namespace

TEST(SynthesizerRealtime, NotesSoundOneConstantLatencyAfterTheirDueTimesBetweenClockTicks)
{
    pcm_test::PulseNullSink server;
    endpoints::SetDefaultRenderEndpointId("pulse");
    std::vector<double> late;
    const std::string disturbed = pcm_test::RunUndisturbed(5, [&](int run) -> std::string {
        pcm_test::SinkCapture capture(
            server, std::string(VELL_TEST_ARTIFACTS_DIR) + "/synthesizer/notes-" + std::to_string(run) + ".raw");
        const auto synthesizer =
            std::dynamic_pointer_cast<vell_midi::SynthesizerSink>(vell_midi::Destinations::Open(0));
        EXPECT_NE(synthesizer, nullptr);
        if (!synthesizer)
            return "";
        // A second for the device's time line to settle; then notes 100 ms apart plus
        // 0 to 9.9 ms, off the device's 10 ms periods and the synthesizer's 64-frame blocks.
        const int64_t first = sys::SteadyTimeSource::Instance().Now() + 1000 * kMs;
        std::vector<int64_t> due;
        for (int k = 0; k < kNotes; ++k)
            due.push_back(first + k * 100 * kMs + (k * 3300000) % (10 * kMs) + k % 7 * 150000);
        const int64_t lateSend = SendNotes(*synthesizer, due);
        SleepUntil(due.back() + 300 * kMs);
        const pcm::Underruns underruns = synthesizer->GetUnderruns();
        synthesizer->Close();

        const std::vector<int16_t> samples = capture.Stop();
        int peak = 0;
        for (const int16_t sample : samples)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        if (underruns.count > 0)
            return std::to_string(underruns.count) + " underruns";
        if (lateSend > kLateSend)
            return "a note was sent " + std::to_string(lateSend / kMs) + " ms late";
        const std::vector<size_t> onsets = pcm_test::FindOnsets(samples, peak / 4, 2000);
        EXPECT_EQ(onsets.size(), due.size());
        if (onsets.size() != due.size())
            return "";
        late.clear();
        for (size_t k = 0; k < due.size(); ++k)
            late.push_back(static_cast<double>(onsets[k] - onsets[0]) * 1e9 / pcm_test::PulseNullSink::kRate -
                           static_cast<double>(due[k] - due[0]));
        return Step(late);
    });
    ASSERT_EQ(disturbed, "");
    ASSERT_EQ(late.size(), static_cast<size_t>(kNotes));
    std::vector<double> sorted = late;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    std::vector<double> spread;
    std::string notes;
    for (const double l : late) {
        spread.push_back(std::fabs(l - median));
        notes += " " + std::to_string((l - median) / kMs);
    }
    std::sort(spread.begin(), spread.end());
    const double p99 = spread[(spread.size() * 99 + 99) / 100 - 1];
    std::cout << "spread p99 " << p99 / kMs << " ms, from least to most " << (sorted.back() - sorted.front()) / kMs
              << " ms" << std::endl;
    EXPECT_LE(p99, kSpreadLimit) << "heard after due, in ms, against the median:" << notes;
}
