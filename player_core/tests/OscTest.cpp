/*
 * Checks how the flow control picks the OSC events of a tick range and hands them to its callback,
 * including the time before a real callback is there. The fixture opens a show with four events
 * and a volume curve, then drives a probe directly. Until SetOscCallback installs a recorder,
 * events gather in an InitializingOscCallback, and the installation passes them on.
 */
#include "TestShow.h"

#include "player_core/InitializingOscCallback.h"

#include "harness/RecordingOscCallback.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

CL::Osc Osc(uint32_t tick, const std::string& message)
{
    return CL::Osc(tick, CL::OscProperties(message, "lx"));
}

// Joins message and delay into one string, such as "/b 7", so that order, content and delay are
// compared together.
std::vector<std::string> Messages(const std::vector<RecordingOscCallback::Record>& records)
{
    std::vector<std::string> messages;
    for (const RecordingOscCallback::Record& record : records)
        messages.push_back(record.event.osc_properties().Message() + " " + std::to_string(record.delay));
    return messages;
}

// Fails on "/fail"; keeps the others.
class FailingOscCallback : public RecordingOscCallback {
public:
    void EnqueueOscEvent(const CL::Osc& event, unsigned delay) override
    {
        // Throwing before the base call means that a failed event leaves no record.
        if (event.osc_properties().Message() == "/fail")
            throw std::runtime_error("network is down");
        RecordingOscCallback::EnqueueOscEvent(event, delay);
    }
};

class OscFixture : public ::testing::Test {
protected:
    OscFixture()
    {
        CL::SongLog& log = show_.Log("1");
        // The events are added out of tick order, and their ticks sit on or beside the range
        // limits used below. They have to be in the log before Open, which writes it to disk.
        log.Add(Osc(960, "/b"));
        log.Add(Osc(959, "/a"));
        log.Add(Osc(1000, "/fail"));
        log.Add(Osc(1001, "/c"));
        log.SetVolumePoints({{0, 1.0}, {960, 0.5}});
        show_.Open();
        probe_ = show_.MakeProbe();
    }

    TestShow show_;
    std::unique_ptr<ProbeShowControl> probe_;
};

TEST_F(OscFixture, AdjacentRangesHandEveryEventOverOnce)
{
    const auto osc = std::make_shared<RecordingOscCallback>();
    probe_->SetOscCallback(osc);
    // A range includes its start and excludes its end: "/b" at 960 is left for the next call,
    // which in turn leaves out "/fail" at 1000.
    probe_->TriggerOsc_(0, 960, 0);
    EXPECT_EQ(Messages(osc->Take()), std::vector<std::string>{"/a 0"});
    probe_->TriggerOsc_(960, 1000, 0);
    EXPECT_EQ(Messages(osc->Take()), std::vector<std::string>{"/b 0"});
    probe_->TriggerOsc_(1000, 1000, 0);
    // A range whose end lies before its start counts as empty.
    probe_->TriggerOsc_(2000, 1000, 0);
    EXPECT_TRUE(osc->Take().empty()) << "empty ranges";
}

TEST_F(OscFixture, EventsBeforeTheRealCallbackReachItInOrderWithTheirDelays)
{
    // No callback has been set yet, so both events are queued with their delays, 5 and 7.
    probe_->TriggerOsc_(0, 960, 5);
    probe_->TriggerOsc_(960, 961, 7);
    const auto placeholder = probe_->GetOscCallback();
    ASSERT_NE(dynamic_cast<InitializingOscCallback*>(placeholder.get()), nullptr);
    try {
        // The placeholder can queue an event for later but can't execute one at once.
        placeholder->ExecuteEvent(Osc(0, "/x"), 0);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Osc command is not supported during initialization");
    }

    EXPECT_THROW(probe_->SetOscCallback(nullptr), std::invalid_argument);
    EXPECT_EQ(probe_->GetOscCallback(), placeholder) << "an empty callback leaves the placeholder";

    const auto osc = std::make_shared<RecordingOscCallback>();
    probe_->SetOscCallback(osc);
    EXPECT_EQ(Messages(osc->Take()), (std::vector<std::string>{"/a 5", "/b 7"}));
    EXPECT_EQ(probe_->GetOscCallback(), osc);
}

TEST(InitializingOscCallbackTest, KeepsOnlyTheLatestEventsAndHandsExactlyThoseOver)
{
    TestShow show;
    show.Open();
    const std::unique_ptr<ProbeShowControl> probe = show.MakeProbe();
    const auto placeholder = probe->GetOscCallback();
    // Tick and delay both carry the index, so every record shows which event it was. Of 1500
    // events the latest 1024 are kept, so the first 476 go and the queue starts at index 476.
    for (int i = 0; i < 1500; ++i)
        placeholder->EnqueueOscEvent(Osc(i, "/e"), i);

    const auto queue = dynamic_cast<InitializingOscCallback&>(*placeholder).GetQueue();
    ASSERT_EQ(queue.size(), InitializingOscCallback::kMaxQueued);
    EXPECT_EQ(queue.front().second, 1500u - 1024u);
    EXPECT_EQ(queue.back().second, 1499u);

    const auto osc = std::make_shared<RecordingOscCallback>();
    probe->SetOscCallback(osc);
    const std::vector<RecordingOscCallback::Record> records = osc->Take();
    ASSERT_EQ(records.size(), 1024u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].delay, 476u + i);
        EXPECT_EQ(records[i].event.start(), 476u + i);
    }
}

TEST_F(OscFixture, ACallbackThatFailsDoesNotStopTheEventsAfterIt)
{
    const auto osc = std::make_shared<FailingOscCallback>();
    probe_->SetOscCallback(osc);
    // "/fail" at 1000 throws between "/b" and "/c". The exception is held back for that event
    // alone, so "/c" at 1001 still arrives.
    EXPECT_NO_THROW(probe_->TriggerOsc_(0, 2000, 0));
    EXPECT_EQ(Messages(osc->Take()), (std::vector<std::string>{"/a 0", "/b 0", "/c 0"}));
}

TEST_F(OscFixture, VolumeFollowsTheChangeLogOnlyWhileProcessingIsOn)
{
    EXPECT_EQ(probe_->VolumeAtTick(960), 1.0);
    EXPECT_EQ(probe_->VolumeAtTick("1", 960), 1.0);
    probe_->DoOscProcessing(true);
    EXPECT_DOUBLE_EQ(probe_->VolumeAtTick(960), 0.5);
    // The volume is linear between the points: halfway from 1.0 at tick 0 to 0.5 at tick 960 gives
    // 0.75.
    EXPECT_DOUBLE_EQ(probe_->VolumeAtTick(480), 0.75);
    probe_->DoOscProcessing(false);
    EXPECT_EQ(probe_->VolumeAtTick(960), 1.0);
}

} // namespace
