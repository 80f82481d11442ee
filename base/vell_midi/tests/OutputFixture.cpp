/*
 * Surrounds an output with a virtual clock, a recorder as its destination and callbacks driven by
 * script_. The constructor installs time source and recorder, MakeOutput builds clock and output,
 * and Start arms them, in that order. Every callback first probes the output lock and then takes
 * the script's mutex to read its instructions or record the call.
 */
#include "OutputFixture.h"

#include "vell_midi/TimeSource.h"

#include <future>
#include <stdexcept>

namespace vell_midi::testing {

OutputFixture::OutputFixture()
{
    SetTimeSource(time_);
    Destinations::EnableRecorder();
    recorder_ = Destinations::GetRecorder();
    // Drops messages recorded before this test, so that counts start at zero.
    recorder_->Clear();
}

OutputFixture::~OutputFixture()
{
    // The output refers to the clock and its callbacks to this fixture, so it goes first, while
    // all members still exist.
    output_.reset();
    clock_.reset();
}

// Every callback runs with the output lock held: no other thread can take it.
void OutputFixture::ProbeOutputLock_()
{
    // The mutex is recursive, so try_lock on the calling thread would succeed even while that
    // thread holds it. Another thread has to try.
    const bool taken = std::async(std::launch::async, [this] {
                           const bool got = outputLock_.try_lock();
                           if (got)
                               outputLock_.unlock();
                           return got;
                       }).get();
    // One breach sticks for the rest of the test. This mutex is not recursive, so callbacks must
    // probe before they lock it themselves.
    std::lock_guard<std::mutex> lock(script_.mutex);
    script_.lockTakenDuringCallback = script_.lockTakenDuringCallback || taken;
}

void OutputFixture::MakeOutput()
{
    clock_ = std::make_unique<StandardMidiClockImpl>();
    auto fill = [this](MidiBuffer& buffer) {
        ProbeOutputLock_();
        std::lock_guard<std::mutex> lock(script_.mutex);
        // Buffers are numbered by calls: the third call gets n = 2 and start tick 80.
        const unsigned n = script_.fills++;
        const unsigned start = n * kTicksPerClock;
        buffer.SetStartTickIndex(start);
        buffer.SetClockNumber(static_cast<int>(n));
        buffer.SetClocksPerClick(24);
        buffer.SetTimeCodeSeconds(n * kClockTime);
        buffer.SetNextTimeCodeSeconds((n + 1) * kClockTime);
        buffer.SetHasData(true);
        // An empty optional equals no number, so an unset option never applies.
        if (script_.clockTimeChangeAt == n)
            buffer.SetClockTime(script_.changedClockTime);
        if (script_.lastBuffer == n)
            buffer.SetIsLastBuffer(true);
        else
            script_.events(n, buffer);
    };
    auto guiTick = [this](unsigned tick) {
        ProbeOutputLock_();
        std::lock_guard<std::mutex> lock(script_.mutex);
        if (script_.throwInGuiTickAt == tick)
            throw std::runtime_error("the feed is gone");
        script_.guiTicks.push_back(tick);
    };
    auto stopped = [this] {
        ProbeOutputLock_();
        std::lock_guard<std::mutex> lock(script_.mutex);
        ++script_.stopped;
    };
    auto conductorIdle = [this] {
        ProbeOutputLock_();
        std::lock_guard<std::mutex> lock(script_.mutex);
        ++script_.conductorIdle;
    };
    auto checkCaesura = [this](unsigned tick) {
        ProbeOutputLock_();
        std::lock_guard<std::mutex> lock(script_.mutex);
        return script_.caesuraStopTick == tick;
    };
    const std::vector<MidiEndPoint> destinations = Destinations::List();
    const uint8_t recorderPort = destinations.back().index;
    // The recorder is expected last in the list. On failure ASSERT_EQ returns from this function
    // alone, leaving output_ null.
    ASSERT_EQ(destinations.back().id, "recorder");
    output_ = std::make_unique<MidiOutputWin32>(recorderPort, fill, guiTick, stopped, conductorIdle, checkCaesura,
                                                *clock_, &outputLock_);
    output_->Initialize(recorderPort);
}

void OutputFixture::Start(bool continuous)
{
    // The output lock is taken before the buffer lock and held while priming, so a fill called
    // from there passes the probe. The clock starts last, when the queue is ready.
    std::lock_guard<std::recursive_mutex> output(outputLock_);
    MidiOutput::BufferLock lock(output_->GetBufferLock());
    clock_->ArmPlayback(kTicksPerClock, 24, kClockTime, 0, 0);
    output_->Seek(0);
    output_->PrimeBuffers(lock);
    output_->ArmPlayback();
    if (continuous)
        clock_->ContinuousMode();
}

std::vector<int64_t> OutputFixture::Times() const
{
    std::vector<int64_t> times;
    for (const Recorder::Message& message : Messages())
        times.push_back(message.time);
    return times;
}

}  // namespace vell_midi::testing
