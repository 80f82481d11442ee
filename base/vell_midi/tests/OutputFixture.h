#pragma once

#include "vell_midi/Destinations.h"
#include "vell_midi/MidiOutputWin32.h"
#include "vell_midi/StandardMidiClockImpl.h"

#include "sys/VirtualClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace vell_midi::testing {

constexpr int64_t kSecond = 1000000000;
constexpr unsigned kTicksPerClock = 40;       // 960 ticks per quarter note
constexpr double kClockTime = 60.0 / (24 * 120.0);  // 120 quarter notes per minute

// The player's side of an output: fills buffers by a script and records what
// the output's callbacks were told.
struct Script {
    std::mutex mutex;
    // Events of buffer n at tick n x 40; by default one note-on per clock.
    std::function<void(unsigned n, MidiBuffer&)> events = [](unsigned n, MidiBuffer& buffer) {
        buffer.Enqueue(n * kTicksPerClock, 0x90, static_cast<uint8_t>(60 + n % 24), 100);
    };
    std::optional<unsigned> lastBuffer;
    std::optional<unsigned> clockTimeChangeAt;
    double changedClockTime = 0.0;
    std::optional<unsigned> caesuraStopTick;
    std::optional<unsigned> throwInGuiTickAt;

    unsigned fills = 0;
    std::vector<unsigned> guiTicks;
    int stopped = 0;
    int conductorIdle = 0;
    bool lockTakenDuringCallback = false;
};

// A recording output on a virtual clock, with the steady machinery replaced.
class OutputFixture : public ::testing::Test {
protected:
    OutputFixture();
    ~OutputFixture() override;

    void MakeOutput();
    // Arms clock and output at tick 0 and primes the queue; continuous starts the clock.
    void Start(bool continuous);
    std::vector<Recorder::Message> Messages() const { return recorder_->GetMessages(); }
    std::vector<int64_t> Times() const;
    void Advance(int64_t by) { time_.AdvanceTo(time_.Now() + by); }

    sys::VirtualClock time_;
    std::shared_ptr<Recorder> recorder_;
    Script script_;
    std::recursive_mutex outputLock_;
    std::unique_ptr<StandardMidiClockImpl> clock_;
    std::unique_ptr<MidiOutputWin32> output_;

private:
    void ProbeOutputLock_();
};

}  // namespace vell_midi::testing
