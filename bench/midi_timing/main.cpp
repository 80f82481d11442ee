// How late the MIDI output sends its messages on the real clock, against a
// bare loop that sleeps until the same deadlines at the same time, on a thread
// of the same priority, so both meet the same load on the machine.
//
// Prints midi_timing_p99_vs_sleep_until: max(output p99 lateness, 0.25 ms) /
// max(bare p99 lateness, 0.25 ms); at most 2.0 is good.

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

constexpr unsigned kClocks = 1000;
constexpr unsigned kTicksPerClock = 40;
constexpr double kClockTime = 60.0 / (24 * 250.0);  // 10 ms at 250 quarter notes per minute
constexpr double kFloorNanoseconds = 250000.0;

double Percentile99(std::vector<int64_t> lateness)
{
    std::sort(lateness.begin(), lateness.end());
    return static_cast<double>(lateness[lateness.size() * 99 / 100]);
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
    const double ratio =
        std::max(Percentile99(output), kFloorNanoseconds) / std::max(Percentile99(bare), kFloorNanoseconds);
    std::printf("midi_timing_p99_vs_sleep_until: %.3f\n", ratio);
    return 0;
}
