// How late the MIDI output sends its messages on the real clock, against a
// bare loop that sleeps until the same deadlines at the same time, on a thread
// of the same priority, so both meet the same load on the machine: 10,000 notes,
// one a millisecond.
//
// Prints the median and the 99th percentile of the lateness of each, and their
// ratios, with no floor under either; a p99 ratio of at most 2.0 is the goal.
#include "BenchReport.h"

#include "vell_midi/Destinations.h"
#include "vell_midi/MidiOutputWin32.h"
#include "vell_midi/StandardMidiClockImpl.h"

#include "sys/WorkerThread.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kClocks = 10000;
constexpr unsigned kTicksPerClock = 40;
constexpr double kClockTime = 0.001;
constexpr double kGoal = 2.0;

std::vector<double> Microseconds(const std::vector<int64_t>& nanoseconds)
{
    std::vector<double> values;
    for (const int64_t value : nanoseconds)
        values.push_back(static_cast<double>(value) / 1000.0);
    return values;
}

std::vector<int64_t> OutputLateness()
{
    vell_midi::Destinations::EnableRecorder();
    const auto recorder = vell_midi::Destinations::GetRecorder();
    const uint8_t port = vell_midi::Destinations::List().back().index;

    std::mutex mutex;
    std::condition_variable done;
    bool stopped = false;
    unsigned filled = 0;
    std::recursive_mutex outputLock;
    vell_midi::StandardMidiClockImpl clock;
    vell_midi::MidiOutputWin32 output(
        port,
        [&](vell_midi::MidiBuffer& buffer) {
            const unsigned n = filled++;
            buffer.SetStartTickIndex(n * kTicksPerClock);
            buffer.SetClockNumber(static_cast<int>(n));
            buffer.SetHasData(true);
            if (n == kClocks)
                buffer.SetIsLastBuffer(true);
            else
                buffer.Enqueue(n * kTicksPerClock, 0x90, static_cast<uint8_t>(40 + n % 48), 90);
        },
        [](unsigned) {},
        [&] {
            std::lock_guard<std::mutex> lock(mutex);
            stopped = true;
            done.notify_all();
        },
        [] {}, [](unsigned) { return false; }, clock, &outputLock);
    output.Initialize(port);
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
    std::vector<int64_t> lateness;
    for (const vell_midi::Recorder::Message& message : recorder->GetMessages()) {
        if (message.bytes[0] == 0x90)
            lateness.push_back(message.time - message.due);
    }
    return lateness;
}

void SleepUntilLateness(const sys::StopToken& stop, std::vector<int64_t>& lateness)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (unsigned n = 0; n < kClocks && !stop.StopRequested(); ++n) {
        const auto deadline = start + std::chrono::nanoseconds(std::llround(n * (kClockTime * 1e9)));
        std::this_thread::sleep_until(deadline);
        lateness.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - deadline).count());
    }
}

}  // namespace

int main()
{
    std::vector<int64_t> bare;
    std::vector<int64_t> output;
    {
        std::promise<void> slept;
        sys::WorkerThread sleeper("bare_sleep", sys::WorkerThread::Priority::High, [&](const sys::StopToken& stop) {
            SleepUntilLateness(stop, bare);
            slept.set_value();
        });
        output = OutputLateness();
        slept.get_future().wait();
    }
    if (output.size() != kClocks || bare.size() != kClocks) {
        std::fprintf(stderr, "midi_timing: %zu notes sent and %zu bare deadlines of %u\n", output.size(),
                     bare.size(), kClocks);
        return 1;
    }
    for (const double percent : {50.0, 99.0}) {
        const double ours = bench::Percentile(Microseconds(output), percent);
        const double reference = bench::Percentile(Microseconds(bare), percent);
        const double ratio = ours / reference;
        const bool hasGoal = percent == 99.0;
        bench::Report(percent == 50.0 ? "midi_timing p50" : "midi_timing p99", bench::Figure(ours, 1, "us late"),
                      bench::Figure(reference, 1, "us (sleep_until)"), bench::Figure(ratio, 3),
                      hasGoal ? "<= 2.0" : "-", hasGoal ? bench::Verdict(ratio <= kGoal) : "info");
    }
    return 0;
}
