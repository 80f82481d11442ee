// The outgoing OSC events leave at their due times, on a virtual clock, through a
// recording send function; the callback has no player, so every event goes to the
// default destination.
#include "StreamCapture.h"

#include "controllers/osc/VellPlayerOscCallback.h"

#include "sys/VirtualClock.h"
#include "vell_core/Osc.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Turns a delay as given to ExecuteEvent into clock units: a delay of 500 is due at 500 * kMs =
// 500'000'000.
constexpr int64_t kMs = 1'000'000;
// Nothing of this process listens here.
constexpr unsigned short kDefaultPort = 9;

struct Sent {
    int64_t at;
    std::string text;
    uint16_t port;
};

// Stands in for the network: it notes the text, the port and the clock's time at the moment of
// sending, not the time the message was due.
class SendLog {
public:
    explicit SendLog(sys::TimeSource& time) : time_(time) {}

    // The returned function holds a pointer to this log, so the log must outlive the callback that
    // receives it.
    vell::OscSendScheduler::SendFunction Function()
    {
        return [this](const QString& text, const QHostAddress&, uint16_t port) {
            // Sends and Take may come from different threads, so both hold the lock.
            std::lock_guard<std::mutex> lock(mutex_);
            sent_.push_back({time_.Now(), text.toStdString(), port});
            return true;
        };
    }

    std::vector<Sent> Take()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The move leaves sent_ empty, so each call returns just what was sent since the one
        // before.
        return std::move(sent_);
    }

private:
    sys::TimeSource& time_;
    std::mutex mutex_;
    std::vector<Sent> sent_;
};

CL::Osc Event(const std::string& text)
{
    return CL::Osc(0, CL::OscProperties(text, "NETWORK0"));
}

// The order of the members matters: the log reads the clock and the callback uses both, so
// callback_ comes last and is destroyed first.
class OscSendSchedulerTest : public testing::Test {
protected:
    sys::VirtualClock clock_;
    SendLog log_{clock_};
    vell::VellPlayerOscCallback callback_{kDefaultPort, clock_, log_.Function()};
};

TEST_F(OscSendSchedulerTest, NineEventsWithOneDelayAllLeaveAtTheirDueTime)
{
    for (int i = 0; i < 9; ++i)
        callback_.ExecuteEvent(Event("/cue/" + std::to_string(i)), 10'000);
    // One unit before the due time, at 9'999'999'999, nothing may have left yet.
    clock_.AdvanceTo(10'000 * kMs - 1);
    EXPECT_TRUE(log_.Take().empty());
    clock_.AdvanceTo(10'000 * kMs);
    const std::vector<Sent> sent = log_.Take();
    ASSERT_EQ(sent.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(sent[i].at, 10'000 * kMs) << i;
        EXPECT_EQ(sent[i].text, "/cue/" + std::to_string(i));
        EXPECT_EQ(sent[i].port, kDefaultPort);
    }
}

TEST_F(OscSendSchedulerTest, EachEventLeavesAtItsDelayInTheOrderOfExecution)
{
    callback_.ExecuteEvent(Event("/at500"), 500);
    callback_.ExecuteEvent(Event("/late"), 200);
    callback_.ExecuteEvent(Event("/first"), 100);
    callback_.ExecuteEvent(Event("/second"), 100);
    callback_.ExecuteEvent(Event("/now"), 0);
    // The clock stays at 0, yet this releases the event without a delay.
    clock_.AdvanceTo(0);
    std::vector<Sent> sent = log_.Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "/now");
    EXPECT_EQ(sent[0].at, 0);

    // One jump passes three due times. Each message is stamped with its own, 100 or 200, and not
    // with 499; the two with equal delays keep the order of execution, and "/late" follows
    // although it was executed before them.
    clock_.AdvanceTo(499 * kMs);
    sent = log_.Take();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].text, "/first");
    EXPECT_EQ(sent[1].text, "/second");
    EXPECT_EQ(sent[1].at, 100 * kMs);
    EXPECT_EQ(sent[2].text, "/late");
    EXPECT_EQ(sent[2].at, 200 * kMs);

    clock_.AdvanceTo(500 * kMs);
    sent = log_.Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "/at500");
    EXPECT_EQ(sent[0].at, 500 * kMs);
}

// Blanks and tabs count as blank, not just the empty string.
TEST_F(OscSendSchedulerTest, ABlankTextIsNotSent)
{
    for (const char* text : {"", "   ", "\t"})
        callback_.ExecuteEvent(Event(text), 0);
    clock_.AdvanceTo(1000 * kMs);
    EXPECT_TRUE(log_.Take().empty());
}

// Real time: the pending messages are dropped at once instead of being waited for.
TEST(OscSendSchedulerDestructionTest, PendingMessagesAreDroppedAndCounted)
{
    SendLog log(sys::SteadyTimeSource::Instance());
    // The message is written by the callback's destructor at the end of the block, so capturing
    // has to start before it.
    Capture errors(std::cerr);
    const auto start = std::chrono::steady_clock::now();
    {
        vell::VellPlayerOscCallback callback(kDefaultPort, sys::SteadyTimeSource::Instance(), log.Function());
        for (int i = 0; i < 5; ++i)
            callback.ExecuteEvent(Event("/later"), 60'000);
    }
    // The events were due after 60 seconds, so finishing within one shows that the destructor did
    // not wait for them.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(errors.Text(), "OSC: 5 pending messages dropped.\n");
}

} // namespace
