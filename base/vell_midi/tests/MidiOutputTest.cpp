#include "OutputFixture.h"

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <future>
#include <thread>

using namespace vell_midi;
using namespace vell_midi::testing;

namespace {

int64_t Round(double value)
{
    return std::llround(value);
}

}  // namespace

TEST_F(OutputFixture, ContinuousClocksFallExactlyOnTheGridAndFollowAStampedClockTime)
{
    script_.clockTimeChangeAt = 50;
    script_.changedClockTime = kClockTime / 1.5;
    std::vector<std::tuple<double, double, double>> timeCodes;
    MakeOutput();
    output_->SetTimeCodeCallback([&](double seconds, double next, double clockTime) {
        timeCodes.emplace_back(seconds, next, clockTime);  // timing thread only, read once it is idle
    });
    time_.AdvanceTo(kSecond);
    const int64_t t0 = time_.Now();
    Start(true);
    Advance(3 * kSecond);

    const std::vector<int64_t> times = Times();
    ASSERT_GE(times.size(), 150u);
    const double period = kClockTime * 1e9;
    const int64_t changedAt = t0 + Round(50 * period);
    for (size_t n = 0; n < 150; ++n) {
        const int64_t expected = n <= 50 ? t0 + Round(n * period)
                                         : changedAt + Round((n - 50) * (script_.changedClockTime * 1e9));
        ASSERT_EQ(times[n], expected) << "clock " << n;
    }
    std::lock_guard<std::mutex> lock(script_.mutex);
    ASSERT_GE(script_.guiTicks.size(), 150u);
    for (unsigned n = 0; n < 150; ++n)
        ASSERT_EQ(script_.guiTicks[n], n * kTicksPerClock);
    EXPECT_EQ(timeCodes[3], std::make_tuple(3 * kClockTime, 4 * kClockTime, kClockTime));
    EXPECT_EQ(std::get<2>(timeCodes[50]), script_.changedClockTime);
    EXPECT_FALSE(script_.lockTakenDuringCallback);
}

TEST_F(OutputFixture, LastBufferStopsOnceAfterItsEventsAndEndsTheFilling)
{
    script_.lastBuffer = 5;
    MakeOutput();
    Start(true);
    Advance(kSecond);
    EXPECT_EQ(Messages().size(), 5u);
    EXPECT_FALSE(output_->PlaybackIsActive());
    EXPECT_EQ(output_->GetTickIndex(), 5 * kTicksPerClock);
    std::lock_guard<std::mutex> lock(script_.mutex);
    EXPECT_EQ(script_.guiTicks, (std::vector<unsigned>{0, 40, 80, 120, 160, 200}));
    EXPECT_EQ(script_.stopped, 1);
    EXPECT_EQ(script_.fills, 6u);
    EXPECT_FALSE(script_.lockTakenDuringCallback);
}

TEST_F(OutputFixture, CaesuraCheckStopsBeforeTheNextBuffersEvents)
{
    script_.caesuraStopTick = 3 * kTicksPerClock;
    MakeOutput();
    Start(true);
    Advance(kSecond);
    EXPECT_EQ(Messages().size(), 4u);
    EXPECT_FALSE(output_->PlaybackIsActive());
    std::lock_guard<std::mutex> lock(script_.mutex);
    EXPECT_EQ(script_.stopped, 1);
    EXPECT_EQ(script_.guiTicks.back(), 3 * kTicksPerClock);
}

TEST_F(OutputFixture, DisarmNeverWaitsForTheTimingThread)
{
    MakeOutput();
    Start(true);
    Advance(Round(4.5 * kClockTime * 1e9));
    ASSERT_EQ(Messages().size(), 5u);
    const int64_t nextDue = Round(5 * kClockTime * 1e9);

    outputLock_.lock();
    std::thread advancer([&] { time_.AdvanceTo(nextDue); });
    while (time_.Now() < nextDue)  // the timing thread is now due and waits for the output lock
        std::this_thread::yield();
    std::promise<void> disarmed;
    std::thread disarmer([&] {
        output_->DisarmPlayback();
        disarmed.set_value();
    });
    const bool returned = disarmed.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!returned) {
        ADD_FAILURE() << "DisarmPlayback waited for the timing thread";
        std::_Exit(1);
    }
    unsigned fills = 0;
    {
        std::lock_guard<std::mutex> lock(script_.mutex);
        fills = script_.fills;
    }
    outputLock_.unlock();
    disarmer.join();
    advancer.join();
    Advance(kSecond);
    EXPECT_EQ(Messages().size(), 5u);
    std::lock_guard<std::mutex> lock(script_.mutex);
    EXPECT_EQ(script_.fills, fills);
    EXPECT_EQ(script_.stopped, 0);
}

TEST_F(OutputFixture, ThrowingCallbackIsLoggedAndStopsPlayback)
{
    script_.throwInGuiTickAt = 2 * kTicksPerClock;
    MakeOutput();
    ::testing::internal::CaptureStderr();
    Start(true);
    Advance(kSecond);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("guiTick"), std::string::npos) << log;
    EXPECT_NE(log.find("the feed is gone"), std::string::npos) << log;
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_FALSE(output_->PlaybackIsActive());
    std::lock_guard<std::mutex> lock(script_.mutex);
    EXPECT_EQ(script_.stopped, 1);
}

TEST_F(OutputFixture, ClockDestroyedWhileArmedIsNeverTouchedAgain)
{
    MakeOutput();
    Start(true);
    Advance(Round(3.5 * kClockTime * 1e9));
    ASSERT_EQ(Messages().size(), 4u);
    clock_.reset();
    Advance(kSecond);
    EXPECT_EQ(Messages().size(), 4u);
    EXPECT_TRUE(output_->PlaybackIsActive());
    output_->DisarmPlayback();
}
