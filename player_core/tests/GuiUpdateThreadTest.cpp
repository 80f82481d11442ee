#include "TestShow.h"

#include "harness/RecordingGuiObserver.h"

#include "kit/ThreadExceptionLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// How long a thread of the feed may take to do what a test waits for.
constexpr auto kDeadline = 2s;
// How long a test watches for what must not happen; at 1 ms per request a fault shows
// as dozens of passes in it.
constexpr auto kQuietWindow = 100ms;

// The feed with its threads, over a scripted tick source that moves 40 ticks per pass,
// and a count of the playheads sent.
class ThreadedFeed : public ::testing::Test {
protected:
    ThreadedFeed()
        : observer_([this](const RecordingGuiObserver::Event& event) {
              if (event.kind != notify::GuiEventKind::Playhead)
                  return;
              {
                  std::lock_guard<std::mutex> lock(mutex_);
                  ++playheads_;
              }
              changed_.notify_all();
          })
    {
        show_.Open();
    }

    gui::GuiUpdate& MakeFeed(gui::GuiUpdate::NextTickIndexFunction source = {})
    {
        if (!source) {
            source = [this](uint32_t* tick) {
                *tick = next_ += 40;
                return true;
            };
        }
        feed_ = std::make_unique<gui::GuiUpdate>(show_.Player(), std::move(source));
        return *feed_;
    }
    // Waits until more than count playheads arrived, at most for the time given; the
    // number that did.
    int WaitForPlayheadsAbove(int count, std::chrono::milliseconds atMost = kDeadline)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, atMost, [&] { return playheads_ > count; });
        return playheads_;
    }
    int Playheads()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return playheads_;
    }
    // Runs Quit on another thread; whether it returned before the deadline.
    static bool QuitsInTime(gui::GuiUpdate& feed)
    {
        auto done = std::async(std::launch::async, [&feed] { feed.Quit(); });
        return done.wait_for(kDeadline) == std::future_status::ready;
    }

    TestShow show_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int playheads_ = 0;
    std::atomic<uint32_t> next_{0};
    RecordingGuiObserver observer_;
    // Last: its threads end before what they use.
    std::unique_ptr<gui::GuiUpdate> feed_;
};

TEST_F(ThreadedFeed, TheGeneratorDrivesPassesWhileNotPaused)
{
    gui::GuiUpdate& feed = MakeFeed();
    feed.SetInterval(0.001);
    feed.StartUpdateGenerator();
    EXPECT_EQ(WaitForPlayheadsAbove(0, kQuietWindow), 0) << "paused at construction";
    feed.Unpause();
    ASSERT_GT(WaitForPlayheadsAbove(3), 3);

    feed.Pause();
    // The generator may still make the request it was about to make, then waits.
    const int paused = Playheads();
    EXPECT_LE(WaitForPlayheadsAbove(paused + 2, kQuietWindow), paused + 2);
    EXPECT_GT(feed.GetTickIndex(), 0u);
}

TEST_F(ThreadedFeed, QuitReturnsInEveryState)
{
    struct Case {
        const char* what;
        bool generator;
        bool prepared;
    };
    for (const Case& c : {Case{"feed thread only", false, false}, Case{"running generator", true, false},
                          Case{"after PrepareForExit", true, true}}) {
        SCOPED_TRACE(c.what);
        gui::GuiUpdate& feed = MakeFeed();
        if (c.generator) {
            feed.StartUpdateGenerator();
            feed.Unpause();
            WaitForPlayheadsAbove(Playheads());
        }
        if (c.prepared)
            feed.PrepareForExit();
        EXPECT_TRUE(QuitsInTime(feed));
        EXPECT_TRUE(QuitsInTime(feed)) << "a second Quit";
        feed.StartUpdateGenerator(); // after Quit: nothing starts
        feed_.reset();
    }
}

TEST_F(ThreadedFeed, RequestsRacingWithQuitNeverHang)
{
    gui::GuiUpdate& feed = MakeFeed();
    std::promise<void> started;
    std::thread requests([&feed, &started] {
        started.set_value();
        for (int i = 0; i < 10000; ++i)
            feed.SendGuiUpdate();
    });
    started.get_future().wait();
    feed.Quit();
    requests.join();
}

// The tick source reads the position, then a seek or reset lands (on the window's
// thread) before the feed takes what was read: the older position must not replace
// the one the seek set. Asked for right after, the position is the seek's.
TEST_F(ThreadedFeed, APositionReadBeforeASeekOrResetDoesNotReplaceIt)
{
    struct Case {
        std::string what;
        uint32_t from;
        uint32_t to;
        bool reset;
    };
    const std::vector<Case> cases{
        {"a reset to a marker, stopped", 0, 3840, true},
        {"a seek back while the output reports the old place", 3840, 960, false},
    };
    for (const Case& c : cases) {
        std::atomic<bool> armed{false};
        gui::GuiUpdate* self = nullptr;
        gui::GuiUpdate& feed = MakeFeed([&](uint32_t* tick) {
            *tick = c.from;
            if (armed.exchange(false)) {
                if (c.reset)
                    self->ResetAndSeekToTickIndex(c.to);
                else
                    self->Seek(c.to);
            }
            return true;
        });
        self = &feed;
        feed.ResetAndSeekToTickIndex(c.from);
        armed = true;
        const int before = Playheads();
        feed.SendGuiUpdate();
        ASSERT_GT(WaitForPlayheadsAbove(before), before) << c.what;
        EXPECT_FALSE(armed.load()) << c.what;
        EXPECT_EQ(feed.GetTickIndex(), c.to) << c.what;
    }
}

TEST_F(ThreadedFeed, AFailingTickSourceIsLoggedAndQuitStillJoins)
{
    TempFolder folder;
    const std::string log = folder / "vell.threaderr";
    kit::SetThreadExceptionLogPath(log);
    std::promise<void> called;
    gui::GuiUpdate& feed = MakeFeed([&called](uint32_t*) -> bool {
        called.set_value();
        throw std::runtime_error("the output is gone");
    });
    feed.SendGuiUpdate();
    ASSERT_EQ(called.get_future().wait_for(kDeadline), std::future_status::ready);
    EXPECT_TRUE(QuitsInTime(feed));
    kit::SetThreadExceptionLogPath("");

    std::istringstream lines(ReadWholeFile(log));
    std::vector<std::string> logged;
    for (std::string line; std::getline(lines, line);)
        logged.push_back(line);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("[GuiUpdate] gui_update:631: the output is gone"), std::string::npos) << logged[0];
}

} // namespace
