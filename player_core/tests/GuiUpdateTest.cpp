/*
 * Feeds ticks to the GUI feed by hand and checks two results: the position it settles on, and the
 * events that reach a recording observer. A reported tick first passes the seek filter; releasing
 * the feed then returns the position and sends the pass's events. Taking events from the observer
 * empties it, so a later check sees just what came in between. The queue of future statuses is
 * also driven directly, without a feed. The last test swaps the installed feed, which is shared by
 * the whole process, and leaves none installed.
 */
#include "TestShow.h"

#include "player_core/gui/GuiUpdateInstance.h"

#include "harness/RecordingGuiObserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The harness feed with its request and pause state opened up.
class ProbeFeed : public HarnessGuiUpdate {
public:
    using HarnessGuiUpdate::HarnessGuiUpdate;
    using gui::GuiUpdate::TakeUpdateRequest;

    int IntervalMs() const { return intervalMs_; }

    // The output reports tick; the feed takes it through the seek filter.
    uint32_t Report(uint32_t tick)
    {
        // The tick is only handed over here; Release then yields the position that results, which
        // is the old one when the seek filter refused the tick.
        SendGuiUpdateWithTickIndex(tick);
        return Release();
    }
};

// The kinds that arrived, in order.
std::vector<notify::GuiEventKind> Kinds(const std::vector<RecordingGuiObserver::Event>& events)
{
    std::vector<notify::GuiEventKind> kinds;
    for (const RecordingGuiObserver::Event& event : events)
        kinds.push_back(event.kind);
    return kinds;
}

// Empties the observer as it reads, so a second call shows what came since the first. Text and
// value are joined by a space: an empty text with value 0 reads " 0".
std::vector<std::string> Statuses(RecordingGuiObserver& observer)
{
    std::vector<std::string> statuses;
    for (const RecordingGuiObserver::Event& event : observer.Take()) {
        if (event.kind == notify::GuiEventKind::StatusFlowControl)
            statuses.push_back(event.text + " " + std::to_string(event.value));
    }
    return statuses;
}

class GuiUpdateFixture : public ::testing::Test {
protected:
    // The comma expression opens the show before its player is taken for the feed. It relies on
    // show_ being declared, and so built, before feed_.
    GuiUpdateFixture() : feed_((show_.Open(), show_.Player())) {}

    TestShow show_;
    ProbeFeed feed_;
};

TEST_F(GuiUpdateFixture, AForwardSeekWaitsForAReportThatFollowsIt)
{
    feed_.Report(4800);
    feed_.Seek(9600);
    // 4800 lies before the target 9600, so it counts as a report made before the seek and the
    // position stays. 9640 lies past the target and ends the wait.
    EXPECT_EQ(feed_.Report(4800), 9600u);
    EXPECT_EQ(feed_.GetTickIndex(), 9600u);
    EXPECT_EQ(feed_.Report(9640), 9640u);
    EXPECT_EQ(feed_.Report(4800), 4800u) << "no seek pending: every report counts";
}

TEST_F(GuiUpdateFixture, ABackwardSeekIgnoresReportsFromAfterTheOldPosition)
{
    feed_.Report(9600);
    feed_.Seek(960);
    // The seek started from 9600, so 9640 can only be playback going on from the old place. 9600
    // itself passes, which also ends the wait.
    EXPECT_EQ(feed_.Report(9640), 960u);
    EXPECT_EQ(feed_.Report(9600), 9600u) << "at or below the old position: taken";
    feed_.Seek(960);
    EXPECT_EQ(feed_.Report(1000), 1000u);
}

TEST_F(GuiUpdateFixture, NoReportKeepsThePosition)
{
    feed_.Report(4800);
    EXPECT_EQ(feed_.Release(), 4800u);
    // Takes effect without a report to confirm it, unlike a plain seek, whose target is held
    // against late reports.
    feed_.ResetAndSeekToTickIndex(1920);
    EXPECT_EQ(feed_.Release(), 1920u);
    feed_.Reset();
    EXPECT_EQ(feed_.GetTickIndex(), 0u);
}

TEST_F(GuiUpdateFixture, RequestsAndPause)
{
    EXPECT_FALSE(feed_.TakeUpdateRequest());
    // Sets two marks, one to use the current position and one asking for a pass. Reading a mark
    // clears it, so each second read gives false.
    feed_.UpdateOnce();
    EXPECT_TRUE(feed_.UseCurrentPosition());
    EXPECT_FALSE(feed_.UseCurrentPosition());
    EXPECT_TRUE(feed_.TakeUpdateRequest());
    EXPECT_FALSE(feed_.TakeUpdateRequest());
    feed_.SendGuiUpdate();
    EXPECT_TRUE(feed_.TakeUpdateRequest());

    EXPECT_TRUE(feed_.GetIsPaused());
    feed_.Unpause();
    EXPECT_FALSE(feed_.GetIsPaused());
    feed_.Pause();
    EXPECT_TRUE(feed_.GetIsPaused());
}

TEST_F(GuiUpdateFixture, APassSendsOnlyWhatChanged)
{
    feed_.SetData(CL::SongLog("1"), show_.Show().GetShowData().GetSongData("1").GetTimeline(), 960);
    RecordingGuiObserver observer;
    feed_.Report(0);
    const std::vector<notify::GuiEventKind> first = Kinds(observer.Take());
    EXPECT_GT(first.size(), 5u) << "after loading, every value is new";
    EXPECT_EQ(first.front(), notify::GuiEventKind::Playhead);

    // The playhead goes out even at an unchanged tick. Going from 0 to 960 crosses one beat, so
    // the bar and beat join it and nothing else does.
    feed_.Report(0);
    EXPECT_EQ(Kinds(observer.Take()), std::vector<notify::GuiEventKind>{notify::GuiEventKind::Playhead});
    feed_.Report(960);
    EXPECT_EQ(Kinds(observer.Take()),
              (std::vector<notify::GuiEventKind>{notify::GuiEventKind::Playhead, notify::GuiEventKind::BarBeat}));
}

TEST_F(GuiUpdateFixture, UpdateAllSendsEveryValueOnceEvenUnchanged)
{
    using Kind = notify::GuiEventKind;
    feed_.Report(960);
    // The second report at the same tick leaves no value new, so what arrives after UpdateAll is
    // there because of that call.
    feed_.Report(960);
    RecordingGuiObserver observer;
    feed_.UpdateAll();
    std::vector<Kind> kinds = Kinds(observer.Take());
    // Both lists are sorted because the order of sending is not checked here. A kind sent twice or
    // left out still fails the comparison.
    std::sort(kinds.begin(), kinds.end());
    std::vector<Kind> expected = {Kind::Playhead,   Kind::Marker,        Kind::SongTitle, Kind::BarBeat,
                                  Kind::Meter,      Kind::ClickResolution, Kind::Key,     Kind::Transposition,
                                  Kind::Tempo,      Kind::TempoScale,    Kind::StatusTargetTempo,
                                  Kind::PageNum};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kinds, expected);
}

TEST_F(GuiUpdateFixture, AQueuedStatusArrivesWithThePassThatReachesItsTick)
{
    RecordingGuiObserver observer;
    feed_.AddFutureStatusFlowControl("Vamp", 2, 1000);
    feed_.Report(960);
    EXPECT_TRUE(Statuses(observer).empty());
    feed_.Report(1000);
    EXPECT_EQ(Statuses(observer), std::vector<std::string>{"Vamp 2"});
    feed_.Report(1040);
    EXPECT_TRUE(Statuses(observer).empty());
}

TEST_F(GuiUpdateFixture, IntervalInWholeMillisecondsOfAtLeastOne)
{
    // 0.0333 s is 33.3 ms and gives 33. Half a millisecond, zero and a negative time all end at 1,
    // so the interval never becomes zero.
    const std::vector<std::pair<double, int>> cases = {{0.05, 50}, {0.0333, 33}, {0.0005, 1}, {0.0, 1}, {-1.0, 1}};
    for (const auto& [seconds, milliseconds] : cases) {
        feed_.SetInterval(seconds);
        EXPECT_EQ(feed_.IntervalMs(), milliseconds) << seconds << " s";
    }
}

#if !defined(NDEBUG) || defined(VELL_LOCK_CHECKS)
TEST_F(GuiUpdateFixture, QuitHoldingTheFeedsMutexIsCaught)
{
    // The statement runs in a child process that is expected to die, so the feed of this process
    // keeps running and its mutex stays free.
    EXPECT_DEATH(
        {
            std::lock_guard<kit::RecursiveMutex> lock(feed_.GetMutex());
            feed_.Quit();
        },
        "Quit called holding the feed's mutex");
}
#endif

TEST(FutureStatuses, ACaesuraReplacedAtItsTickIsStillShownThere)
{
    RecordingGuiObserver observer;
    gui::FutureStatusFlowControlUpdates statuses;
    statuses.AddFutureStatusFlowControl("Caesura", 0, 100);
    statuses.AddFutureStatusFlowControl("Vamp", 1, 100);
    // Both statuses are due at 100, but the caesura holds the vamp back. Once it is cleared, the
    // same tick sends the vamp.
    statuses.SendUntil(100);
    EXPECT_EQ(Statuses(observer), std::vector<std::string>{"Caesura 0"});
    statuses.ClearCaesura(0);
    statuses.SendUntil(100);
    EXPECT_EQ(Statuses(observer), std::vector<std::string>{"Vamp 1"});
}

TEST(FutureStatuses, SentOnceInTickOrderAndAgainAfterABackwardMove)
{
    RecordingGuiObserver observer;
    gui::FutureStatusFlowControlUpdates statuses;
    statuses.AddFutureStatusFlowControl("Repeat", 2, 300);
    statuses.AddFutureStatusFlowControl("Vamp", 1, 100);
    statuses.AddFutureStatusFlowControl("", 0, 500);
    // Added as 300, 100, 500 but sent by tick: 100, then 300. The one at 500 is not due yet.
    statuses.SendUntil(300);
    EXPECT_EQ(Statuses(observer), (std::vector<std::string>{"Vamp 1", "Repeat 2"}));
    statuses.SendUntil(300);
    EXPECT_TRUE(Statuses(observer).empty());

    statuses.AddFutureStatusFlowControl("Skip", 0, 50);
    statuses.SendUntil(60); // behind the last one sent: from the start again
    EXPECT_EQ(Statuses(observer), std::vector<std::string>{"Skip 0"});

    statuses.AddFutureStatusFlowControl("Caesura", 0, 400);
    statuses.ClearCaesura(400);
    // The empty status queued for 500 is still waiting here, so without this clear the move to
    // 1000 would send it.
    statuses.ClearFutureUpdates();
    statuses.SendUntil(1000);
    EXPECT_TRUE(Statuses(observer).empty());

    // After a clear (a new song), its own status at tick 0 goes out, once.
    statuses.ClearFutureUpdates();
    statuses.AddFutureStatusFlowControl("", 0, 0);
    // Tick 0 must count as not yet sent after the clear, although ticks up to 60 were already
    // covered before it.
    statuses.SendUntil(0);
    EXPECT_EQ(Statuses(observer), std::vector<std::string>{" 0"});
    statuses.SendUntil(0);
    EXPECT_TRUE(Statuses(observer).empty());
}

TEST(GuiUpdateInstance, InstallReplaceAndRemove)
{
    // An earlier test may have left a feed installed, and the exception comes only when there is
    // none.
    SetGuiUpdate(nullptr);
    try {
        GetGuiUpdate();
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "no GUI feed installed");
    }

    TestShow show;
    show.Open(); // installs the harness feed
    gui::GuiUpdate* first = &GetGuiUpdate();
    auto second = std::make_unique<HarnessGuiUpdate>(show.Player());
    gui::GuiUpdate* secondAddress = second.get();
    SetGuiUpdate(std::move(second));
    EXPECT_EQ(&GetGuiUpdate(), secondAddress);
    // The address of a replaced feed is just compared, so a late removal by its former owner
    // cannot take out the successor.
    gui::ResetGuiUpdateIfInstalled(first); // no longer installed: nothing happens
    EXPECT_EQ(gui::GetGuiUpdateIfInstalled(), secondAddress);
    gui::ResetGuiUpdateIfInstalled(secondAddress);
    EXPECT_EQ(gui::GetGuiUpdateIfInstalled(), nullptr);
}

} // namespace
