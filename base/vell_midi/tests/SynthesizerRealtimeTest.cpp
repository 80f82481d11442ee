// The built-in synthesizer on a real sound server, in real time: every note
// sounds one constant latency after its due time, also between the sound
// device's periods.
#include "NoteTiming.h"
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
#include <future>
#include <iostream>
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
        if (underruns.count > 0)
            return std::to_string(underruns.count) + " underruns";
        if (lateSend > kLateSend)
            return "a note was sent " + std::to_string(lateSend / kMs) + " ms late";
        if (capture.Overruns() > 0)
            return "the recorder lost sound " + std::to_string(capture.Overruns()) + " times";
        int peak = 0;
        for (const int16_t sample : samples)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        const pcm_test::HeardNotes heard =
            pcm_test::PairNotes(pcm_test::FindOnsets(samples, peak / 4, 2000), due, pcm_test::PulseNullSink::kRate);
        late = heard.late;
        EXPECT_EQ(heard.fault, "");
        return pcm_test::FindStep(late, kSpreadLimit, kStep);
    });
    ASSERT_EQ(disturbed, "");
    ASSERT_EQ(late.size(), static_cast<size_t>(kNotes));
    const double spread = pcm_test::SpreadP99(late);
    std::string notes;
    for (const double l : late)
        notes += " " + std::to_string(l / kMs);
    std::cout << "spread p99 " << spread / kMs << " ms" << std::endl;
    EXPECT_LE(spread, kSpreadLimit) << "heard after due, in ms, against one latency:" << notes;
}
