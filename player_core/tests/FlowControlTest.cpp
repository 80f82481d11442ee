#include "TestShow.h"

#include "harness/RecordingGuiObserver.h"

#include "vell_core/ActiveChangeLogShared.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Outcome = SteppingPlayer::Report::Outcome;

size_t LoopBacks(const std::vector<SteppingPlayer::Report>& reports)
{
    return static_cast<size_t>(std::count_if(reports.begin(), reports.end(), [](const SteppingPlayer::Report& r) {
        return r.jumped && r.jumpForLoop && r.jumpFrom > r.jumpTo;
    }));
}

TEST(FlowControl, ARepeatOfTwoLoopsBackOnce)
{
    TestShow show;
    show.Log("1").Add(CL::Repeat(1920, 3840, 2));
    show.Open();
    show.Player().Play();
    const std::vector<SteppingPlayer::Report> reports = show.PlayUntilStopped();
    EXPECT_EQ(reports.back().outcome, Outcome::SongEnd);
    EXPECT_EQ(LoopBacks(reports), 1u);
}

// Ends off the 40-tick step: the step that holds the end jumps back there and goes on
// from the start with the rest of its ticks; the repeat still plays two passes.
TEST(FlowControl, ARepeatEndingInsideAStepJumpsBackAtItsWrittenEnd)
{
    TestShow show;
    show.Log("1").Add(CL::Repeat(3850, 7690, 2));
    show.Open();
    show.Player().Play();
    const std::vector<SteppingPlayer::Report> reports = show.PlayUntilStopped();
    EXPECT_EQ(reports.back().outcome, Outcome::SongEnd);
    ASSERT_EQ(LoopBacks(reports), 1u);
    const auto back = std::find_if(reports.begin(), reports.end(),
                                   [](const SteppingPlayer::Report& r) { return r.jumped && r.jumpFrom > r.jumpTo; });
    EXPECT_EQ(back->jumpFrom, 7690u);
    EXPECT_EQ(back->jumpTo, 3850u);
    EXPECT_EQ(back->start, 3850u);
    EXPECT_EQ(back->tick, 3880u);
    // 23040 ticks and the 3840 of the second pass, 40 a step, and the step at the end.
    EXPECT_EQ(reports.size(), (23040u + 3840u) / 40u + 1u);
}

// The end lies 17 ticks past the 40-tick step grid: every pass goes round on a grid of
// its own, so that the statuses of a pass lie at ticks that the next passes never step
// on, and the step that holds the end shows the jump's target, not its first tick.
// Each pass's status is shown once, in order, and none of an earlier pass after it.
TEST(FlowControl, ARepeatOffTheStepGridShowsEachPassOnceAndNoneAgain)
{
    TestShow show;
    show.Log("1").Add(CL::Repeat(3840, 7697, 6));
    show.Open();
    RecordingGuiObserver observer;
    show.Player().Play();
    const std::vector<SteppingPlayer::Report> reports = show.PlayUntilStopped();
    ASSERT_EQ(reports.back().outcome, Outcome::SongEnd);
    std::vector<std::string> statuses;
    for (const RecordingGuiObserver::Event& event : observer.Take()) {
        const std::string status = event.text + " " + std::to_string(event.value);
        if (event.kind == notify::GuiEventKind::StatusFlowControl && (statuses.empty() || statuses.back() != status))
            statuses.push_back(status);
    }
    EXPECT_EQ(statuses, (std::vector<std::string>{" 0", "Repeat 1", "Repeat 2", "Repeat 3", "Repeat 4", "Repeat 5",
                                                  "Repeat 6", " 0"}));
}

TEST(FlowControl, ACutAtTheTickWinsOverALoopStartingThere)
{
    TestShow show;
    show.Log("1").Add(CL::Vamp(1920, 2880, 0));
    show.Log("1").Add(CL::Cut(1920, 3840));
    show.Open();
    auto probe = show.MakeProbe();
    probe->FindNextControlEventOnAdvance(1920, 1960);
    const FindNextControlEventResult result = probe->Result();
    EXPECT_TRUE(result.cutReached);
    EXPECT_FALSE(result.loopEventStarted);
    EXPECT_EQ(result.tickIndex, 3840u);
    EXPECT_EQ(probe->LoopCount(), 0u);
}

TEST(FlowControl, TwoLoopsStartingTogetherAreBothInserted)
{
    TestShow show;
    show.Log("1").Add(CL::Vamp(1920, 3840, 0));
    show.Log("1").Add(CL::Repeat(1920, 2880, 2));
    show.Open();
    auto probe = show.MakeProbe();
    probe->FindNextControlEventOnAdvance(1920, 1960);
    EXPECT_TRUE(probe->Result().loopEventStarted);
    EXPECT_EQ(probe->Result().tickIndex, 1920u);
    EXPECT_EQ(probe->LoopCount(), 2u);
    EXPECT_EQ(probe->FirstLoop().type, 'A') << "the inner loop ends first";

    probe->FindNextControlEventOnAdvance(1920, 1960);
    EXPECT_FALSE(probe->Result().loopEventStarted) << "both are in the list already";
    EXPECT_EQ(probe->Result().tickIndex, 1960u);
}

TEST(FlowControl, ContinueDropsACaesuraQueuedBeforeTheVampsEndAndKeepsTheVamp)
{
    TestShow show;
    show.Log("1").Add(CL::Vamp(1920, 7680, 0));
    show.Log("1").Add(CL::Caesura(4800)); // counted down from 960
    show.Open();
    auto probe = show.MakeProbe();
    probe->Seek(2000); // in the vamp and in the caesura's countdown
    probe->FlowControlExit();
    EXPECT_EQ(probe->LoopCount(), 1u);
    EXPECT_FALSE(probe->FirstLoop().canceled);

    probe->SetTickIndex(4800);
    probe->FindNextControlEventOnAdvance(4800, 4840);
    EXPECT_FALSE(probe->Result().caesuraReached);
    EXPECT_FALSE(probe->HasPendingCaesura());

    probe->FlowControlExit(); // no caesura left: now the vamp lets go at its end
    EXPECT_EQ(probe->LoopCount(), 0u);
}

TEST(FlowControl, ContinueInAFermataSeeksToItsEndAndRemembersThePendingCaesura)
{
    TestShow show;
    show.Log("1").Add(CL::Fermata(1920, 3840));
    show.Log("1").Add(CL::Caesura(2880));
    show.Open();
    auto probe = show.MakeProbe();
    probe->Seek(2880); // onto the caesura, inside the fermata
    ASSERT_TRUE(probe->HasPendingCaesura());
    ASSERT_EQ(probe->FirstLoop().type, 'M');

    probe->FlowControlExit();
    EXPECT_EQ(probe->GetTickIndex(), 3840u);
    EXPECT_TRUE(probe->GetFermataCanceledCaesura());
    EXPECT_FALSE(probe->HasPendingCaesura());
    EXPECT_EQ(probe->LoopCount(), 0u);
    probe->ClearFermataCanceledCaesura();
    EXPECT_FALSE(probe->GetFermataCanceledCaesura());
}

TEST(FlowControl, AttaccaSwitchedOffStaysInForceUntilTheNextReload)
{
    TestShow show({{"1"}, {"2"}});
    show.Log("1").SetAttacca(CL::SongLog::kAttacca);
    show.Open();
    auto probe = show.MakeProbe();
    ASSERT_TRUE(probe->Attacca());

    probe->SetAttaccaState("1", CL::SongLog::kPlain);
    EXPECT_TRUE(probe->Attacca());
    EXPECT_FALSE(probe->SongIsAttacca("1"));
    probe->NotifyNewChangeLog();
    EXPECT_FALSE(probe->Attacca());

    probe->SetAttaccaState("2", CL::SongLog::kAttacca); // not the active song
    EXPECT_FALSE(probe->Attacca());
    probe->SetAttaccaState("1", CL::SongLog::kAttacca);
    EXPECT_TRUE(probe->Attacca());
    probe->SetAttaccaState("2", CL::SongLog::kSkip);
    EXPECT_FALSE(probe->SongIsNotSkip("2"));
}

#if !defined(NDEBUG) || defined(VELL_LOCK_CHECKS)
TEST(FlowControlDeathTest, ACallOutWithTheLockHeldIsCaught)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    TestShow show;
    show.Open();
    auto probe = show.MakeProbe();
    EXPECT_DEATH(probe->CallOutHoldingTheLock(), "a call out of the flow control with its lock still held");
}
#endif

} // namespace
