/*
 * Plays scripted buffers through a real output on virtual time and checks what the recorder got,
 * down to the nanosecond. A test fills in script_ first, then calls MakeOutput and Start, moves
 * time with Advance, and finally compares messages, time stamps and callback records. The
 * callbacks write to script_ under its mutex, so the tests hold that mutex while reading the
 * records. One clock is 1/48 second, or 20833333.3 ns, and carries 40 ticks.
 */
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
    // Buffer 50 is stamped with a clock time of 13.89 ms instead of 20.83 ms. Three seconds then
    // hold about 191 clocks, enough for the 150 compared below.
    script_.clockTimeChangeAt = 50;
    script_.changedClockTime = kClockTime / 1.5;
    std::vector<std::tuple<double, double, double>> timeCodes;
    MakeOutput();
    output_->SetTimeCodeCallback([&](double seconds, double next, double clockTime) {
        timeCodes.emplace_back(seconds, next, clockTime);  // timing thread only, read once it is idle
    });
    time_.AdvanceTo(kSecond);
    // The first clock falls at the virtual time in force at Start, so t0 is the origin of the
    // grid.
    const int64_t t0 = time_.Now();
    Start(true);
    Advance(3 * kSecond);

    const std::vector<int64_t> times = Times();
    ASSERT_GE(times.size(), 150u);
    const double period = kClockTime * 1e9;
    const int64_t changedAt = t0 + Round(50 * period);
    for (size_t n = 0; n < 150; ++n) {
        // Clock 50 itself still falls on the old grid, and the new period runs from there: clock
        // 51 comes 13888889 ns later. Each time is computed from its origin and rounded once, so
        // an output that added up rounded periods would drift away and fail.
        const int64_t expected = n <= 50 ? t0 + Round(n * period)
                                         : changedAt + Round((n - 50) * (script_.changedClockTime * 1e9));
        ASSERT_EQ(times[n], expected) << "clock " << n;
    }
    std::lock_guard<std::mutex> lock(script_.mutex);
    ASSERT_GE(script_.guiTicks.size(), 150u);
    for (unsigned n = 0; n < 150; ++n)
        ASSERT_EQ(script_.guiTicks[n], n * kTicksPerClock);
    // Exact comparison of doubles works because the fixture computes these values with the same
    // products, n and n + 1 times kClockTime.
    EXPECT_EQ(timeCodes[3], std::make_tuple(3 * kClockTime, 4 * kClockTime, kClockTime));
    EXPECT_EQ(std::get<2>(timeCodes[50]), script_.changedClockTime);
    EXPECT_FALSE(script_.lockTakenDuringCallback);
}

// The fixture gives the last buffer no events, so buffers 0 to 4 yield five messages while six
// buffers are filled. Tick 200, the start of buffer 5, is still reported to the GUI before the one
// stop.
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

// Buffer 3 plays 10 of its clock's 40 ticks: the next falls due a quarter of a clock
// after it. Buffer 4 plays 20 ticks, 10 at the clock time and 10 at three times it
// (their mean, twice the clock time, is its own): it lasts one clock time.
TEST_F(OutputFixture, ABufferThatPlaysPartOfItsClockEndsTheClockAfterItsLastTick)
{
    script_.lastBuffer = 8;
    // Replaces the default script, so it has to enqueue the note of each clock itself. Buffer 3
    // starts at 62500000 ns and lasts 10/40 of a clock, which puts buffer 4 at 67708333. Its first
    // 10 ticks take 5208333 ns, so note 80 sounds at 72916667. The other 10 take three times as
    // long, and buffer 5 starts at 88541667.
    script_.events = [](unsigned n, MidiBuffer& buffer) {
        const unsigned start = n * kTicksPerClock;
        buffer.Enqueue(start, 0x90, static_cast<uint8_t>(60 + n), 100);
        if (n == 3)
            buffer.SetTickCount(10);
        if (n == 4) {
            buffer.SetClockTime(2 * kClockTime);
            buffer.AddPace(start, kClockTime);
            buffer.AddPace(start + 10, 3 * kClockTime);
            buffer.SetTickCount(20);
            buffer.Enqueue(start + 10, 0x90, 80, 100);
        }
        // A stamped clock time stays in force for later buffers, so the doubled one has to be set
        // back here.
        if (n == 5)
            buffer.SetClockTime(kClockTime);
    };
    MakeOutput();
    time_.AdvanceTo(kSecond);
    Start(true);
    Advance(kSecond);

    // Nanoseconds after the first clock (20833333.3 a clock).
    const std::vector<int64_t> after = {0,        20833333, 41666667, 62500000, 67708333,
                                        72916667, 88541667, 109375000, 130208333};
    // Nine messages: one for each of buffers 0 to 7, plus note 80 inside buffer 4. From index 5
    // on, a message index is therefore one more than its buffer's number.
    const std::vector<int64_t> times = Times();
    ASSERT_EQ(times.size(), after.size());
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(static_cast<double>(times[i] - kSecond), static_cast<double>(after[i]), 2.0) << "message " << i;
}

// The check answers yes at tick 120. The notes at 0, 40, 80 and 120 have gone out by then, so four
// messages remain and the one at tick 160 is never sent.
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
    // Stops halfway between clocks 4 and 5, so that five notes are out and the timing thread has
    // nothing due.
    Advance(Round(4.5 * kClockTime * 1e9));
    ASSERT_EQ(Messages().size(), 5u);
    const int64_t nextDue = Round(5 * kClockTime * 1e9);

    // Holding the output lock here keeps the timing thread from going on with clock 5. Time is
    // advanced on another thread, because waiting here for that work while holding the lock could
    // block for good.
    outputLock_.lock();
    std::thread advancer([&] { time_.AdvanceTo(nextDue); });
    while (time_.Now() < nextDue)  // the timing thread is now due and waits for the output lock
        std::this_thread::yield();
    std::promise<void> disarmed;
    std::thread disarmer([&] {
        output_->DisarmPlayback();
        disarmed.set_value();
    });
    // The future gives a wait with a limit, in real time, which join does not offer.
    const bool returned = disarmed.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!returned) {
        ADD_FAILURE() << "DisarmPlayback waited for the timing thread";
        // Ends the process at once: a stuck disarmer could not be joined, and destroying a
        // joinable std::thread calls std::terminate.
        std::_Exit(1);
    }
    unsigned fills = 0;
    {
        std::lock_guard<std::mutex> lock(script_.mutex);
        // Taken after disarming but before the output lock is released, so a buffer filled by the
        // waking timing thread would show in the comparison below.
        fills = script_.fills;
    }
    // Has to come before the joins. The timing thread can now take the lock, but must find
    // playback disarmed and send nothing for clock 5. The count of 0 below shows that disarming
    // does not call the stopped callback.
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
    // Tick 80 is the start of buffer 2. The GUI callback runs before that buffer's events are
    // sent, so two notes are out when it throws. The log has to name the callback and carry the
    // exception's text, and the stopped callback still runs once.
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
    // The output was built with a reference to this clock. Its destruction ends the messages but
    // does not disarm the output, which stays active until DisarmPlayback.
    clock_.reset();
    Advance(kSecond);
    EXPECT_EQ(Messages().size(), 4u);
    EXPECT_TRUE(output_->PlaybackIsActive());
    output_->DisarmPlayback();
}

// Without a click channel (the recorder is such a destination), a click is a channel 10
// note struck and released at its time among the events, and the click volume scales
// its velocity: channel 10's own volume belongs to the song's track there.
TEST_F(OutputFixture, ClicksTakeTheirTurnAmongTheEventsOnChannel10WithTheClickVolumeInTheirVelocity)
{
    script_.lastBuffer = 4;
    script_.events = [](unsigned n, MidiBuffer& buffer) {
        if (n == 0) {
            buffer.Enqueue(0, 0x91, 60, 100);
            buffer.Enqueue(20, 0x91, 62, 100);
            // Enqueued after both notes yet sent by tick: the click at 0 follows note 60, and the
            // click at 30 follows note 62.
            buffer.EnqueueClick(0, 34, 100);
            buffer.EnqueueClick(30, 33, 100);
        } else {
            buffer.EnqueueClick(n * kTicksPerClock, 33, 100);
        }
    };
    MakeOutput();
    time_.AdvanceTo(kSecond);
    Start(true);
    const int64_t clock = Round(kClockTime * 1e9);
    // Volume changes fall between clocks, here after the click at three quarters. Clock 1 then
    // plays at 53, where 100 x 53 / 127 = 41.7 gives velocity 42. Clock 2 at volume 0 sends
    // neither strike nor release, hence the gap from 20833333 to 62500000, and clock 3 is back at
    // 100.
    Advance(clock * 9 / 10);
    output_->SetClickVolume(53);
    Advance(clock);
    output_->SetClickVolume(0);
    Advance(clock);
    output_->SetClickVolume(127);
    Advance(kSecond);

    const std::vector<Recorder::Message> messages = Messages();
    const std::vector<std::vector<uint8_t>> bytes = {
        {0x91, 60, 100}, {0x99, 34, 100}, {0x89, 34, 0}, {0x91, 62, 100}, {0x99, 33, 100}, {0x89, 33, 0},
        {0x99, 33, 42},  {0x89, 33, 0},   {0x99, 33, 100}, {0x89, 33, 0}};
    // Nanoseconds after the first clock: half a clock, three quarters, then whole clocks.
    const std::vector<int64_t> after = {0, 0, 0, 10416667, 15625000, 15625000, 20833333, 20833333, 62500000, 62500000};
    ASSERT_EQ(messages.size(), bytes.size());
    for (size_t i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(messages[i].bytes, bytes[i]) << "message " << i;
        EXPECT_NEAR(static_cast<double>(messages[i].time - kSecond), static_cast<double>(after[i]), 1.0)
            << "message " << i;
    }
}
