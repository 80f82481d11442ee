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
#include <cmath>
#include <functional>
#include <future>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int64_t kMs = 1000000;
constexpr int kNotes = 60;
constexpr uint32_t kRate = pcm_test::PulseNullSink::kRate;
// How far a note may be heard from the constant latency (the median), for 99%
// of the notes: the synthesizer's 64-frame block alone spreads them over 1.45 ms.
constexpr double kSpreadLimit = 1.5 * kMs;
constexpr double kGridResidual = 2.0;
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


// A second for the device's time line to settle, then from: notes 100 ms apart plus 0
// to 9.9 ms, off the device's 10 ms periods and the synthesizer's 64-frame blocks.
std::vector<int64_t> NotesFrom(int64_t from, int first, int count)
{
    std::vector<int64_t> due;
    for (int k = first; k < first + count; ++k)
        due.push_back(from + (k - first) * 100 * kMs + (k * 3300000) % (10 * kMs) + k % 7 * 150000);
    return due;
}

struct Heard {
    std::vector<int64_t> due;
    // How much later than the others each note was heard, against one constant latency (ns).
    std::vector<double> late;
};

// Each note's onset, less the common latency, as frames off the 64-frame grid of the first note's.
std::vector<double> GridResiduals(const std::vector<int64_t>& due, const std::vector<double>& late)
{
    std::vector<double> residuals;
    const double first = static_cast<double>(due[0]) * kRate / 1e9 + late[0] * kRate / 1e9;
    for (size_t i = 0; i < late.size(); ++i) {
        const double onset = static_cast<double>(due[i]) * kRate / 1e9 + late[i] * kRate / 1e9;
        residuals.push_back(std::remainder(onset - first, 64.0));
    }
    return residuals;
}

// The synthesizer starts every sound on its own 64-frame grid, counted in the frames it
// wrote, so the grid cannot move within its stream. Notes on one place of the grid up to
// some note and on another from it on mean that the sound server put in or dropped frames
// between the two without a word (its stream ran dry while the device still reported
// sound to play): the machine disturbed the run. Empty when the grid stayed.
std::string GridShift(const std::vector<int64_t>& due, const std::vector<double>& late)
{
    if (late.size() != due.size() || late.size() < 2)
        return "";
    const std::vector<double> residuals = GridResiduals(due, late);
    auto together = [&](size_t from, size_t to) {
        const auto [least, most] = std::minmax_element(residuals.begin() + static_cast<std::ptrdiff_t>(from),
                                                       residuals.begin() + static_cast<std::ptrdiff_t>(to));
        return *most - *least <= 2 * kGridResidual;
    };
    for (size_t j = 1; j < residuals.size(); ++j) {
        if (std::fabs(std::remainder(residuals[j] - residuals[j - 1], 64.0)) > 2 * kGridResidual &&
            together(0, j) && together(j, residuals.size()))
            return "the sound server moved the stream by " +
                std::to_string(static_cast<int>(std::lround(std::remainder(residuals[j] - residuals[0], 64.0)))) +
                " frames (mod 64) before note " + std::to_string(j + 1);
    }
    return "";
}

// Plays notes at the due times that make returns (from the time the synthesizer is
// open) on the built-in synthesizer through the null sink.
Heard PlayNotes(const std::string& name, const std::function<std::vector<int64_t>(int64_t)>& make)
{
    pcm_test::PulseNullSink server;
    endpoints::SetDefaultRenderEndpointId("pulse");
    Heard result;
    const std::string disturbed = pcm_test::RunUndisturbed(5, [&](int run) -> std::string {
        pcm_test::SinkCapture capture(server, std::string(VELL_TEST_ARTIFACTS_DIR) + "/synthesizer/" + name + "-" +
                                                  std::to_string(run) + ".raw");
        const auto synthesizer =
            std::dynamic_pointer_cast<vell_midi::SynthesizerSink>(vell_midi::Destinations::Open(0));
        EXPECT_NE(synthesizer, nullptr);
        if (!synthesizer)
            return "";
        const std::vector<int64_t> due = make(sys::SteadyTimeSource::Instance().Now());
        result.due = due;
        const int64_t lateSend = SendNotes(*synthesizer, due);
        SleepUntil(due.back() + 300 * kMs);
        const pcm::Underruns underruns = synthesizer->GetUnderruns();
        synthesizer->Close();
        const std::vector<int16_t> samples = capture.Stop();
        if (underruns.count > 0)
            return std::to_string(underruns.count) + " underruns";
        if (lateSend > kLateSend)
            return "a note was sent " + std::to_string(lateSend / kMs) + " ms late";
        if (const std::string lost = capture.LostSound(); !lost.empty())
            return lost;
        int peak = 0;
        for (const int16_t sample : samples)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        const pcm_test::HeardNotes heard = pcm_test::PairNotes(pcm_test::FindOnsets(samples, peak / 4, 2000), due, kRate);
        result.late = heard.late;
        EXPECT_EQ(heard.fault, "");
        if (const std::string shifted = GridShift(due, heard.late); !shifted.empty())
            return shifted;
        return pcm_test::FindStep(heard.late, kSpreadLimit, kStep);
    });
    EXPECT_EQ(disturbed, "");
    return result;
}

// Fails unless 99% of the notes were heard within kSpreadLimit of the median and every
// note on the synthesizer's 64-frame grid: each note's onset, less the common latency, lies a
// whole number of blocks from the first one's, give or take kGridResidual frames.
void ExpectOneLatency(const Heard& heard, size_t notes)
{
    ASSERT_EQ(heard.late.size(), notes);
    const auto [least, most] = std::minmax_element(heard.late.begin(), heard.late.end());
    std::string late;
    std::string residuals;
    double worst = 0;
    const std::vector<double> offGrid = GridResiduals(heard.due, heard.late);
    for (size_t i = 0; i < notes; ++i) {
        late += " " + std::to_string((heard.late[i] - *least) * kRate / 1e9);
        const double residual = offGrid[i];
        residuals += " " + std::to_string(residual);
        worst = std::max(worst, std::fabs(residual));
    }
    std::cout << "heard over " << (*most - *least) * kRate / 1e9 << " frames (a block is 64), off the 64-frame grid by"
              << residuals << " frames; p99 distance from the median " << pcm_test::SpreadP99(heard.late) / kMs
              << " ms" << std::endl;
    EXPECT_LE(pcm_test::SpreadP99(heard.late), kSpreadLimit)
        << "frames heard after the earliest, against one latency:" << late;
    EXPECT_LE(worst, kGridResidual) << "frames off the 64-frame grid:" << residuals;
}

}  // namespace

TEST(SynthesizerRealtime, NotesSoundOneConstantLatencyAfterTheirDueTimesBetweenClockTicks)
{
    ExpectOneLatency(PlayNotes("notes", [](int64_t now) { return NotesFrom(now + 1000 * kMs, 0, kNotes); }), kNotes);
}

// After 3.5 s without a note the output rests (it tops the device up with silence in
// larger pieces); the notes after the rest still sound at the latency of those before it.
TEST(SynthesizerRealtime, NotesAfterARestSoundAtTheLatencyOfThoseBeforeIt)
{
    constexpr int kEach = 20;
    const Heard heard = PlayNotes("rest", [](int64_t now) {
        std::vector<int64_t> due = NotesFrom(now + 1000 * kMs, 0, kEach);
        const std::vector<int64_t> after = NotesFrom(due.back() + 3500 * kMs, kEach, kEach);
        due.insert(due.end(), after.begin(), after.end());
        return due;
    });
    ExpectOneLatency(heard, 2 * kEach);
}
