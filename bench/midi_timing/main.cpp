// How exactly the built-in synthesizer sounds the MIDI output's notes on a real
// sound server, against a bare loop that sleeps until absolute deadlines at the
// same time, on a thread of the same priority, so both meet the same load.
//
// The MIDI output plays 625 chords of eight notes (10,000 note-on and note-off
// events), 50 ms apart and between the MIDI clock's ticks, through the built-in
// synthesizer and ALSA's "pulse" device into the null sink of a private
// PulseAudio server, whose monitor is recorded. Each chord is a burst of a test
// sound font, found in the recording to the frame. The spread of a chord is how
// far its (onset - due time) lies from the median; that of a deadline, how far
// its lateness lies from the median. The synthesizer cannot start a voice inside
// its 64-frame block, so its goal is the block's: each onset within 2 frames of the
// block grid (p99). How far apart all onsets lie (max - min, a block plus how far the
// device's time line moved over the half minute), and the p50 and p99 spread against
// the bare loop's, are printed for information.

#include "BenchReport.h"
#include "BurstSoundFont.h"
#include "NoteTiming.h"
#include "OnsetFinder.h"
#include "PulseNullSink.h"
#include "SinkCapture.h"
#include "UndisturbedRun.h"

#include "vell_midi/Destinations.h"
#include "vell_midi/MidiOutputWin32.h"
#include "vell_midi/StandardMidiClockImpl.h"

#include "endpoints/Endpoints.h"
#include "sys/SteadyTimeSource.h"
#include "sys/WorkerThread.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

namespace {

constexpr unsigned kChords = 625;
constexpr unsigned kClocksPerChord = 5;
constexpr unsigned kClocks = kChords * kClocksPerChord;
constexpr unsigned kTicksPerClock = 40;
constexpr double kClockTime = 60.0 / (24 * 250.0);  // 10 ms at 250 quarter notes per minute
constexpr int kNotesPerChord = 8;

// The tick inside its clock at which the events of clock n lie: 0 to 9.75 ms
// in, so that the chords fall between the clock's ticks and the 10 ms periods.
unsigned TickInClock(unsigned n)
{
    return n / kClocksPerChord * 7 % kTicksPerClock;
}

// Percentile p (nearest rank) of how far each value lies from their median.
double Spread(std::vector<double> values, unsigned p)
{
    std::sort(values.begin(), values.end());
    const double median = values[values.size() / 2];
    for (double& v : values)
        v = std::fabs(v - median);
    std::sort(values.begin(), values.end());
    return values[(values.size() * p + 99) / 100 - 1];
}

// Plays the chords; returns the due time of each chord's first note.
std::vector<int64_t> PlayChords()
{
    vell_midi::Destinations::RecordEveryDestination();
    vell_midi::Destinations::GetRecorder()->Clear();
    std::mutex mutex;
    std::condition_variable done;
    bool stopped = false;
    unsigned filled = 0;
    std::recursive_mutex outputLock;
    vell_midi::StandardMidiClockImpl clock;
    vell_midi::MidiOutputWin32 output(
        0,
        [&](vell_midi::MidiBuffer& buffer) {
            const unsigned n = filled++;
            buffer.SetStartTickIndex(n * kTicksPerClock);
            buffer.SetClockNumber(static_cast<int>(n));
            buffer.SetHasData(true);
            const unsigned tick = TickInClock(n);
            if (n == kClocks) {
                buffer.SetIsLastBuffer(true);
            } else if (n % kClocksPerChord < 2) {
                const uint8_t status = n % kClocksPerChord == 0 ? 0x90 : 0x80;
                for (int c = 0; c < kNotesPerChord; ++c)
                    buffer.Enqueue(n * kTicksPerClock + tick, static_cast<uint8_t>(status | c),
                                   static_cast<uint8_t>(60 + c), status == 0x90 ? 100 : 0);
            }
        },
        [](unsigned) {},
        [&] {
            std::lock_guard<std::mutex> lock(mutex);
            stopped = true;
            done.notify_all();
        },
        [] {}, [](unsigned) { return false; }, clock, &outputLock);
    output.Initialize(0);
    // The sound device's time line settles.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    {
        std::lock_guard<std::recursive_mutex> locked(outputLock);
        vell_midi::MidiOutput::BufferLock lock(output.GetBufferLock());
        clock.ArmPlayback(kTicksPerClock, 24, kClockTime, 0, 0);
        output.Seek(0);
        output.PrimeBuffers(lock);
        output.ArmPlayback();
        clock.ContinuousMode();
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [&] { return stopped; });
    }
    // The last chord is heard.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<int64_t> due;
    for (const vell_midi::Recorder::Message& message : vell_midi::Destinations::GetRecorder()->GetMessages()) {
        if ((message.bytes[0] & 0xF0) == 0x90)
            due.push_back(message.due);
    }
    return due;
}

// How late a bare loop wakes from clock_nanosleep at absolute deadlines, as
// many and as far apart as the clocks.
std::vector<double> SleepLateness(const sys::StopToken& stop)
{
    std::vector<double> lateness;
    const int64_t start = sys::SteadyTimeSource::Instance().Now();
    for (unsigned n = 0; n < kClocks && !stop.StopRequested(); ++n) {
        const int64_t clockStart = start + std::llround(n * kClockTime * 1e9);
        const int64_t deadline = clockStart + std::llround(TickInClock(n) * kClockTime * 1e9 / kTicksPerClock);
        const timespec at{static_cast<time_t>(deadline / 1000000000), static_cast<long>(deadline % 1000000000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
        }
        lateness.push_back(static_cast<double>(sys::SteadyTimeSource::Instance().Now() - deadline));
    }
    return lateness;
}

}  // namespace

int main()
{
    return bench::Guarded("midi_timing", [] {
        pcm_test::PulseNullSink server;
        const std::string folder = server.Folder();
        const std::string soundFont = folder + "/bursts.sf2";
        pcm_test::WriteBurstSoundFont(soundFont);
        ::setenv("TESSALY_SOUNDFONT", soundFont.c_str(), 1);
        endpoints::SetDefaultRenderEndpointId("pulse");

        std::vector<double> bare;
        std::vector<double> late;
        std::vector<size_t> chordOnsets;
        // A run whose recording lost sound measures the machine; one that played wrong fails.
        std::string fault;
        const std::string disturbed = pcm_test::RunUndisturbed(3, [&](int) {
            pcm_test::SinkCapture capture(server, folder + "/monitor.raw");
            std::vector<int64_t> due;
            {
                std::promise<void> slept;
                sys::WorkerThread sleeper("bare_sleep", sys::WorkerThread::Priority::High,
                                          [&](const sys::StopToken& stop) {
                                              std::this_thread::sleep_for(std::chrono::seconds(2));
                                              bare = SleepLateness(stop);
                                              slept.set_value();
                                          });
                due = PlayChords();
                slept.get_future().wait();
            }
            const std::vector<int16_t> samples = capture.Stop();
            std::vector<int64_t> chords;
            for (size_t i = 0; i < due.size(); i += kNotesPerChord)
                chords.push_back(due[i]);
            const std::vector<size_t> onsets = pcm_test::FindOnsets(samples, 0, 1000);
            const pcm_test::HeardNotes heard = pcm_test::PairNotes(onsets, chords, pcm_test::PulseNullSink::kRate);
            late = heard.late;
            // Paired one to one, the first onsets are the chords in order.
            chordOnsets.assign(onsets.begin(), onsets.begin() + static_cast<std::ptrdiff_t>(
                                                                   std::min(onsets.size(), chords.size())));
            fault.clear();
            if (chords.size() != kChords || bare.size() != kClocks)
                fault = std::to_string(chords.size()) + " chords sent, " + std::to_string(bare.size()) + " deadlines";
            else if (!heard.fault.empty())
                fault = std::to_string(onsets.size()) + " sounds recorded for " + std::to_string(chords.size()) +
                        " chords: " + heard.fault;
            return pcm_test::Disturbances{capture.LostSound()};
        });
        if (!disturbed.empty() || !fault.empty()) {
            std::fprintf(stderr, "midi_timing: %s\n", (disturbed.empty() ? fault : disturbed).c_str());
            return 1;
        }
        const double p50 = Spread(late, 50);
        const double p99 = Spread(late, 99);
        const double bareP50 = Spread(bare, 50);
        const double bareP99 = Spread(bare, 99);
        std::fprintf(stderr, "midi_timing: onset spread p50 %.3f ms, p99 %.3f ms; clock_nanosleep spread p50 %.3f ms, "
                             "p99 %.3f ms\n",
                     p50 / 1e6, p99 / 1e6, bareP50 / 1e6, bareP99 / 1e6);
        const double residual = pcm_test::GridResidualP99(chordOnsets);
        const auto [earliest, latest] = std::minmax_element(late.begin(), late.end());
        const double spreadFrames = (*latest - *earliest) * pcm_test::PulseNullSink::kRate / 1e9;
        bench::Report("midi_timing grid", bench::Figure(residual, 0, "frames off the block grid (p99)"), "-", "-",
                      "<= 2 frames", bench::Verdict(residual <= 2.0));
        bench::Report("midi_timing spread", bench::Figure(spreadFrames, 1, "frames max - min"), "-", "-", "-",
                      "info");
        for (const auto& [name, ours, reference] :
             {std::tuple{"midi_timing p50", p50, bareP50}, std::tuple{"midi_timing p99", p99, bareP99}}) {
            bench::Report(name, bench::Figure(ours / 1e6, 3, "ms spread"),
                          bench::Figure(reference / 1e6, 3, "ms (clock_nanosleep)"), bench::Figure(ours / reference, 3),
                          "-", "info");
        }
        return 0;
    });
}
