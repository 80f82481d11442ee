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
// A note is sent at its due time and rendered into the first period rendered after it: a
// stall of the machine this near its due time may move it (its send, or the rooms of the
// device's time line that place that period).
constexpr int64_t kMoved = 20 * kMs;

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

// Sends a claves note at each due time, at that time, from a thread of the MIDI output's
// priority, as the MIDI output does; returns when each note-on reached the synthesizer.
std::vector<int64_t> SendNotes(vell_midi::Sink& sink, const std::vector<int64_t>& due, const Step& step)
{
    std::promise<std::vector<int64_t>> sent;
    sys::WorkerThread sender("note_sender", sys::WorkerThread::Priority::High, [&](const sys::StopToken&) {
        std::vector<int64_t> times;
        for (size_t i = 0; i < due.size(); ++i) {
            const int64_t t = due[i];
            SleepUntil(t);
            const uint8_t on[3] = {0x99, 75, 127};
            sink.Send(on, 3, i >= step.from && step.by > 0 ? t + step.by : t);
            times.push_back(sys::SteadyTimeSource::Instance().Now());
            SleepUntil(t + 40 * kMs);
            const uint8_t off[3] = {0x89, 75, 0};
            sink.Send(off, 3, t + 40 * kMs);
        }
        sent.set_value(times);
    });
    return sent.get_future().get();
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
    // The notes that count (no stall of the machine overlapped them).
    std::vector<int64_t> kept;
    // How much later than the others each kept note was heard, against one constant latency (ns).
    std::vector<double> late;
    // Why the onsets are not the notes one to one (NoteTiming's PairNotes), or empty.
    std::string unpaired;
    // The rule's judgement of the run that counted, and why every run was set aside, or empty.
    pcm_test::Measured measured;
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
// open) on the built-in synthesizer through the null sink. Its faults (a late send, a dry
// spell of its device or of its stream in the server) go to the rule with their times, and
// each note with the stretch in which a stall of the machine may have moved it (kMoved).
Heard PlayNotes(const std::string& name, const std::function<std::vector<int64_t>(int64_t)>& make,
                const Step& step = {})
{
    pcm_test::PulseNullSink server;
    endpoints::SetDefaultRenderEndpointId("pulse");
    Heard result;
    std::vector<size_t> onsets;
    result.measured = pcm_test::RunMeasured(5, [&](int run) {
        pcm_test::SinkCapture capture(server, std::string(VELL_TEST_ARTIFACTS_DIR) + "/synthesizer/" + name + "-" +
                                                  std::to_string(run) + ".raw");
        const pcm_test::MachineWatch watch;
        pcm_test::Run seen;
        const auto synthesizer =
            std::dynamic_pointer_cast<vell_midi::SynthesizerSink>(vell_midi::Destinations::Open(0));
        EXPECT_NE(synthesizer, nullptr);
        if (!synthesizer)
            return seen;
        // The card opens on a thread of its own: the notes go to it, not to the silent device.
        EXPECT_TRUE(vell_midi::WaitUntilSynthesizersSound(std::chrono::seconds(10)));
        pcm_test::CountWatch deviceDry([&synthesizer] { return synthesizer->GetUnderruns().count; });
        pcm_test::CountWatch serverDry(server.UnderrunCount());
        result.due = make(sys::SteadyTimeSource::Instance().Now());
        const std::vector<int64_t> sent = SendNotes(*synthesizer, result.due, step);
        SleepUntil(result.due.back() + 300 * kMs);
        seen.faults =
            pcm_test::DrySpells("the sound device ran dry", deviceDry.Stop(), {}, pcm_test::kDeviceSeesDrySpellsLate);
        for (const pcm_test::Fault& fault : pcm_test::DrySpells("the sound server's stream ran dry", serverDry.Stop()))
            seen.faults.push_back(fault);
        for (size_t i = 0; i < sent.size(); ++i) {
            seen.faults.push_back(pcm_test::LateSend(result.due[i], sent[i]));
            seen.events.push_back({result.due[i] - kMoved, result.due[i] + kMoved});
        }
        synthesizer->Close();
        const std::vector<int16_t> samples = capture.Stop();
        seen.machine = watch.Seen(capture.LostSound());
        int peak = 0;
        for (const int16_t sample : samples)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        onsets = pcm_test::FindOnsets(samples, peak / 4, 2000);
        return seen;
    });
    const pcm_test::HeardNotes heard = pcm_test::PairNotes(onsets, result.due, kRate, result.measured.judged.kept);
    result.kept = pcm_test::Kept(result.due, result.measured.judged);
    result.late = heard.late;
    result.unpaired = heard.fault;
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
    if (heard.due.size() != notes || heard.late.size() != heard.kept.size() || heard.kept.empty())
        return std::to_string(heard.late.size()) + " of " + std::to_string(heard.kept.size()) + " notes kept paired, " +
               std::to_string(heard.due.size()) + " of " + std::to_string(notes) + " sent";
    notes = heard.kept.size();
    const auto [least, most] = std::minmax_element(heard.late.begin(), heard.late.end());
    std::string late;
    std::string residuals;
    double worst = 0;
    const std::vector<double> offGrid = GridResiduals(heard.kept, heard.late);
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
    EXPECT_EQ(heard.measured.judged.faults, "");
    VELL_EXPECT_MEASURED(heard.measured.unmeasured);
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
    EXPECT_EQ(heard.measured.judged.faults, "");
    VELL_EXPECT_MEASURED(heard.measured.unmeasured);
    EXPECT_EQ(OneLatencyFault(heard, 2 * kEach), "");
}

// The rig itself: every note from the 11th on heard 6 ms later (each sent due that much
// later) is the fault these tests exist to catch, heard in every run alike. Only a stall
// of the machine that overlaps a note leaves it out, never how the notes were heard or
// what the synthesizer showed of itself, so the fault is found: checked before any skip,
// it fails a run whose notes the machine's stalls left too few of, rather than skipping it.
TEST(SynthesizerRealtime, NotesHeardLaterFromSomeNoteOnAreAFaultNotADisturbance)
{
    constexpr int kEach = 20;
    const Heard heard =
        PlayNotes("step", [](int64_t now) { return NotesFrom(now + 1000 * kMs, 0, kEach); }, Step{10, 6 * kMs});
    EXPECT_NE(OneLatencyFault(heard, kEach), "");
    VELL_EXPECT_MEASURED(heard.measured.unmeasured);
}
