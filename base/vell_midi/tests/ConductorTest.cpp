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
    time_.AdvanceTo(5 * kSecond + kSecond / 2 - 1);
    std::vector<int64_t> times = Times();
    ASSERT_EQ(times.size(), 24u);
    for (size_t j = 0; j < 24; ++j)
        EXPECT_EQ(times[j], 5 * kSecond + std::llround(j * period)) << j;

    time_.AdvanceTo(5 * kSecond + kSecond / 2);
    Pulse();
    time_.AdvanceTo(6 * kSecond - 1);
    times = Times();
    ASSERT_EQ(times.size(), 48u);
    const double spacing = 0.5e9 / 24;
    for (size_t j = 0; j < 24; ++j)
        EXPECT_EQ(times[24 + j], 5 * kSecond + kSecond / 2 + std::llround(j * spacing)) << j;

    // A hold at clock 60: the next beat plays clocks 48 to 59 only.
    clock_->SetCaesura(60 * kTicksPerClock, kClockTime, 24);
    time_.AdvanceTo(6 * kSecond);
    Pulse();
    time_.AdvanceTo(8 * kSecond);
    EXPECT_EQ(Times().size(), 60u);
    {
        std::lock_guard<std::mutex> lock(topics.mutex);
        EXPECT_EQ(topics.hits, 1);
        EXPECT_EQ(topics.tempos, (std::vector<double>{120.0, 120.0}));
    }
    // The next beat resumes with the clock time recorded for the caesura.
    Pulse();
    time_.AdvanceTo(9 * kSecond);
    times = Times();
    ASSERT_EQ(times.size(), 72u);
    for (size_t j = 0; j < 12; ++j)
        EXPECT_EQ(times[60 + j], 8 * kSecond + std::llround(j * period)) << j;

    std::lock_guard<std::mutex> lock(script_.mutex);
    EXPECT_EQ(script_.conductorIdle, 1);
    EXPECT_EQ(script_.stopped, 0);
    std::lock_guard<std::mutex> topicLock(topics.mutex);
    EXPECT_EQ(topics.hits, 1);
}
