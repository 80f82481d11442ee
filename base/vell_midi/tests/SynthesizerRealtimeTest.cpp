// The built-in synthesizer on a real sound server, in real time: every note
// sounds one constant latency after its due time, also between the sound
// device's periods.
#include "MachineWatch.h"
#include "NoteTiming.h"
#include "OnsetFinder.h"
#include "OwnEvidence.h"
#include "PulseNullSink.h"
#include "SinkCapture.h"
#include "SynthesizerSink.h"
#include "UndisturbedRun.h"

#include "vell_midi/Destinations.h"
#include "vell_midi/SynthesizerSounds.h"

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

void SleepUntil(int64_t t)
{
    const timespec at{static_cast<time_t>(t / 1000000000), static_cast<long>(t % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
    }
}

// A fault put in on purpose: from note from on, each note is sent due by more later.
struct Step {
    size_t from = 0;
    int64_t by = 0;
};

// Sends a claves note at each due time, at that time, from a thread of the
// MIDI output's priority, as the MIDI output does; returns how late the latest
// note reached the synthesizer.
int64_t SendNotes(vell_midi::Sink& sink, const std::vector<int64_t>& due, const Step& step)
{
    std::promise<int64_t> latest;
    sys::WorkerThread sender("note_sender", sys::WorkerThread::Priority::High, [&](const sys::StopToken&) {
        int64_t worst = 0;
        for (size_t i = 0; i < due.size(); ++i) {
            const int64_t t = due[i];
            SleepUntil(t);
            const uint8_t on[3] = {0x99, 75, 127};
            sink.Send(on, 3, i >= step.from && step.by > 0 ? t + step.by : t);
            worst = std::max(worst, sys::SteadyTimeSource::Instance().Now() - t);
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
    // Why the onsets are not the notes one to one (NoteTiming's PairNotes), or empty.
    std::string unpaired;
    // Why every run was set aside, or empty.
    std::string disturbed;
    // What the synthesizer, its device and its stream showed of themselves in the run
    // that counted: faults of theirs.
    pcm_test::OwnEvidence own;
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

// Plays notes at the due times that make returns (from the time the synthesizer is
// open) on the built-in synthesizer through the null sink.
Heard PlayNotes(const std::string& name, const std::function<std::vector<int64_t>(int64_t)>& make,
                const Step& step = {})
{
    pcm_test::PulseNullSink server;
    endpoints::SetDefaultRenderEndpointId("pulse");
    Heard result;
    result.disturbed = pcm_test::RunUndisturbed(5, [&](int run) {
        pcm_test::SinkCapture capture(server, std::string(VELL_TEST_ARTIFACTS_DIR) + "/synthesizer/" + name + "-" +
                                                  std::to_string(run) + ".raw");
        const pcm_test::MachineWatch watch;
        const auto synthesizer =
            std::dynamic_pointer_cast<vell_midi::SynthesizerSink>(vell_midi::Destinations::Open(0));
        EXPECT_NE(synthesizer, nullptr);
        if (!synthesizer)
            return pcm_test::Disturbances{};
        // The card opens on a thread of its own: the notes go to it, not to the silent device.
        EXPECT_TRUE(vell_midi::WaitUntilSynthesizersSound(std::chrono::seconds(10)));
        const uint64_t serverUnderruns = server.Underruns();
        result.due = make(sys::SteadyTimeSource::Instance().Now());
        result.own = {};
        result.own.latestSend = SendNotes(*synthesizer, result.due, step);
        SleepUntil(result.due.back() + 300 * kMs);
        result.own.underruns = synthesizer->GetUnderruns().count;
        result.own.serverUnderruns = server.Underruns() - serverUnderruns;
        synthesizer->Close();
        const std::vector<int16_t> samples = capture.Stop();
        const pcm_test::Disturbances seen = watch.Seen(capture.LostSound());
        int peak = 0;
        for (const int16_t sample : samples)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        const pcm_test::HeardNotes heard =
            pcm_test::PairNotes(pcm_test::FindOnsets(samples, peak / 4, 2000), result.due, kRate);
        result.late = heard.late;
        result.unpaired = heard.fault;
        return seen;
    }, result.own);
    return result;
}

// Why the notes were not heard at one latency, or an empty text: 99% of them must lie
// within kSpreadLimit of the median and every one on the synthesizer's 64-frame grid
// (its onset, less the common latency, a whole number of blocks from the first one's,
// give or take kGridResidual frames).
std::string OneLatencyFault(const Heard& heard, size_t notes)
{
    if (!heard.unpaired.empty())
        return heard.unpaired;
    if (heard.late.size() != notes)
        return std::to_string(heard.late.size()) + " of " + std::to_string(notes) + " notes paired";
    const auto [least, most] = std::minmax_element(heard.late.begin(), heard.late.end());
    std::string late;
    std::string residuals;
    double worst = 0;
    const std::vector<double> offGrid = GridResiduals(heard.due, heard.late);
    for (size_t i = 0; i < notes; ++i) {
        late += " " + std::to_string((heard.late[i] - *least) * kRate / 1e9);
        residuals += " " + std::to_string(offGrid[i]);
        worst = std::max(worst, std::fabs(offGrid[i]));
    }
    const double spread = pcm_test::SpreadP99(heard.late);
    std::cout << "heard over " << (*most - *least) * kRate / 1e9 << " frames (a block is 64), off the 64-frame grid by"
              << residuals << " frames; p99 distance from the median " << spread / kMs << " ms" << std::endl;
    std::string fault;
    if (spread > kSpreadLimit)
        fault = "p99 distance from the median " + std::to_string(spread / kMs) +
                " ms; frames heard after the earliest, against one latency:" + late;
    if (worst > kGridResidual)
        fault += (fault.empty() ? "" : "; ") + std::string("frames off the 64-frame grid:") + residuals;
    return fault;
}

}  // namespace

TEST(SynthesizerRealtime, NotesSoundOneConstantLatencyAfterTheirDueTimesBetweenClockTicks)
{
    const Heard heard = PlayNotes("notes", [](int64_t now) { return NotesFrom(now + 1000 * kMs, 0, kNotes); });
    VELL_EXPECT_MEASURED(heard.disturbed);
    EXPECT_EQ(pcm_test::Faults(heard.own), "");
    EXPECT_EQ(OneLatencyFault(heard, kNotes), "");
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
    VELL_EXPECT_MEASURED(heard.disturbed);
    EXPECT_EQ(pcm_test::Faults(heard.own), "");
    EXPECT_EQ(OneLatencyFault(heard, 2 * kEach), "");
}

// The rig itself: every note from the 11th on heard 6 ms later (each sent due that much
// later) is the fault these tests exist to catch, heard in every run alike. Only what
// the machine showed sets a run aside (RealtimeRig), never how the notes were heard or
// what the synthesizer showed of itself, so the run counts and the fault is found.
TEST(SynthesizerRealtime, NotesHeardLaterFromSomeNoteOnAreAFaultNotADisturbance)
{
    constexpr int kEach = 20;
    const Heard heard =
        PlayNotes("step", [](int64_t now) { return NotesFrom(now + 1000 * kMs, 0, kEach); }, Step{10, 6 * kMs});
    VELL_EXPECT_MEASURED(heard.disturbed);
    EXPECT_NE(OneLatencyFault(heard, kEach), "");
}
