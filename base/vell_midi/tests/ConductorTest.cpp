/*
 * Plays an output in conductor mode on virtual time and checks when each clock goes out. Pulses go
 * through the process-wide dispatcher, as a conducted beat would, and each grants clocks that the
 * test then lets fall due by advancing time. Clock counts and times build up over the whole test,
 * so every step relies on the beats before it.
 */
#include "OutputFixture.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/NotifyNames.h"

#include <cmath>

using namespace vell_midi;
using namespace vell_midi::testing;

namespace {

// Records the conductor-related topics the output notifies.
struct Topics {
    Topics()
    {
        notify::callbackDispatcher.AddCallback(this, notify::names::reportActualTempo, [this](void* payload) {
            std::lock_guard<std::mutex> lock(mutex);
            tempos.push_back(*static_cast<double*>(payload));
        });
        notify::callbackDispatcher.AddCallback(this, notify::names::hit_caesura, [this](void*) {
            std::lock_guard<std::mutex> lock(mutex);
            ++hits;
        });
    }
    // The callbacks hold this, so they must be gone before the members they write are destroyed.
    ~Topics() { notify::callbackDispatcher.RemoveCallbacksForTarget(this); }

    std::mutex mutex;
    std::vector<double> tempos;
    int hits = 0;
};

void Pulse()
{
    notify::callbackDispatcher.Notify(notify::names::statusPulse, nullptr);
}

}  // namespace

TEST_F(OutputFixture, ConductorBeatsGrantAClickOfClocksEachAndHoldAtACaesura)
{
    Topics topics;
    MakeOutput();
    Start(false);
    time_.AdvanceTo(5 * kSecond);
    EXPECT_TRUE(Messages().empty());

    const double period = kClockTime * 1e9;
    Pulse();
    // Stops one nanosecond before the next beat, so that a 25th clock sent without a pulse would
    // be counted here.
    time_.AdvanceTo(5 * kSecond + kSecond / 2 - 1);
    std::vector<int64_t> times = Times();
    ASSERT_EQ(times.size(), 24u);
    for (size_t j = 0; j < 24; ++j)
        EXPECT_EQ(times[j], 5 * kSecond + std::llround(j * period)) << j;

    // Each later beat spaces its clocks by the time since the beat before: 0.5 s (the
    // armed tempo) and then 0.6 s (100 beats per minute).
    struct Beat {
        int64_t at;
        int64_t interval;
    };
    size_t played = 24;
    for (const Beat beat : {Beat{5 * kSecond + kSecond / 2, kSecond / 2},
                            Beat{6 * kSecond + kSecond / 10, 6 * kSecond / 10}}) {
        time_.AdvanceTo(beat.at);
        Pulse();
        time_.AdvanceTo(beat.at + beat.interval - 1);
        times = Times();
        ASSERT_EQ(times.size(), played + 24);
        // The beat at 6.1 s follows one at 5.5 s, so its clocks are 0.6 s / 24 = 25 ms apart.
        const double spacing = static_cast<double>(beat.interval) / 24;
        for (size_t j = 0; j < 24; ++j)
            EXPECT_EQ(times[played + j], beat.at + std::llround(j * spacing)) << played + j;
        played += 24;
    }

    // A hold at clock 84: the next beat plays clocks 72 to 83 only.
    clock_->SetCaesura(84 * kTicksPerClock, kClockTime, 24);
    // 72 clocks have gone out by now. This beat is again 0.6 s after the last, so its twelve
    // clocks before the hold end at 6.975 s, and the rest of the advance must stay silent.
    time_.AdvanceTo(6 * kSecond + 7 * kSecond / 10);
    Pulse();
    time_.AdvanceTo(8 * kSecond);
    EXPECT_EQ(Times().size(), 84u);
    {
        // The callbacks take the same mutex, so the block lets it go before the play moves on.
        std::lock_guard<std::mutex> lock(topics.mutex);
        EXPECT_EQ(topics.hits, 1);
        // The first pulse has no earlier one to measure from and reports no tempo; the other three
        // do.
        EXPECT_EQ(topics.tempos, (std::vector<double>{120.0, 100.0, 100.0}));
    }
    // The next beat resumes with the clock time recorded for the caesura.
    Pulse();
    // Measured from the beat before, 1.3 s ago, the clocks would be about 54 ms apart; the
    // caesura's clock time makes it 20.8 ms. Clock 84 is halfway through a click, so the beat
    // grants only the 12 clocks left of it.
    time_.AdvanceTo(9 * kSecond);
    times = Times();
    ASSERT_EQ(times.size(), 96u);
    for (size_t j = 0; j < 12; ++j)
        EXPECT_EQ(times[84 + j], 8 * kSecond + std::llround(j * period)) << j;

    std::lock_guard<std::mutex> lock(script_.mutex);
    EXPECT_EQ(script_.conductorIdle, 1);
    EXPECT_EQ(script_.stopped, 0);
    std::lock_guard<std::mutex> topicLock(topics.mutex);
    EXPECT_EQ(topics.hits, 1);
}
