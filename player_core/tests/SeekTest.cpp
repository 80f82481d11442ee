/*
 * Checks where a seek ends and what state it leaves, for cuts, vamps, caesuras, markers, measures
 * and the start of the song. A test fills the log first and then opens the show, which writes that
 * log to disk. It then works on a probe, a second flow control beside the player's own. Marker and
 * measure queries start from the feed's position, so those tests move the feed first.
 */
#include "TestShow.h"

#include "player_core/vell_ext/NoNextMarker.h"

#include "vell_core/CallbackDispatcher.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Seek, IntoACutAnnouncesTheCutsEndAndThePlayerSeeksThere)
{
    TestShow show;
    show.Log("1").Add(CL::Cut(5760, 7680));
    show.Open();
    auto probe = show.MakeProbe();
    // Sets a known position and lowers the jump flag, so the checks below can show that the seek
    // into the cut changed neither on the probe.
    probe->Seek(960);
    probe->ClearJump();
    std::vector<uint32_t> announced;
    int target = 0;
    // The address of target serves only as a key for the removal. The dispatcher is global and the
    // lambda refers to locals, so the callback has to be removed before the test ends.
    notify::callbackDispatcher.AddCallback(&target, notify::names::internal_cut, [&](void* payload) {
        announced.push_back(*static_cast<uint32_t*>(payload));
    });

    EXPECT_TRUE(probe->Seek(6000));
    notify::callbackDispatcher.RemoveCallbacksForTarget(&target);
    EXPECT_EQ(announced, std::vector<uint32_t>{7680});
    EXPECT_EQ(probe->GetTickIndex(), 960u);
    EXPECT_FALSE(probe->GetJump());
    // The player's own flow control acted on the announcement and went to the end of the cut,
    // while the probe stayed at 960.
    EXPECT_EQ(show.Player().GetShowControl().GetTickIndex(), 7680u);
}

TEST(Seek, IntoAVampInsertsItAgainWithCountOne)
{
    TestShow show;
    show.Log("1").Add(CL::Vamp(1920, 3840, 0));
    show.Open();
    auto probe = show.MakeProbe();
    probe->Seek(2000);
    // Puts the probe on the vamp's end without a seek, so the loop is processed as if playback had
    // arrived there.
    probe->SetTickIndex(3840);
    probe->ProcessLoopEventsAtCurrentTickIndex(); // loops back: pass 2
    ASSERT_EQ(probe->FirstLoop().count, 2);
    probe->FlowControlExit(); // cancels it
    // The canceled vamp no longer counts, so the count of 1 after the next seek shows that it was
    // inserted anew.
    ASSERT_EQ(probe->LoopCount(), 0u);

    probe->Seek(2500);
    ASSERT_EQ(probe->LoopCount(), 1u);
    EXPECT_EQ(probe->FirstLoop().count, 1);
    EXPECT_FALSE(probe->FirstLoop().canceled);
}

TEST(Seek, OntoACaesuraMakesItPending)
{
    TestShow show;
    show.Log("1").Add(CL::Caesura(2880));
    show.Open();
    auto probe = show.MakeProbe();
    EXPECT_FALSE(probe->HasPendingCaesura());
    probe->Seek(2880);
    EXPECT_TRUE(probe->HasPendingCaesura());
    EXPECT_EQ(probe->GetCaesuraTickIndex(), 2880u);
    probe->Seek(1000); // away again
    EXPECT_FALSE(probe->HasPendingCaesura());
}

TEST(Seek, RecoverySeekFollowsChainedCuts)
{
    TestShow show;
    show.Log("1").Add(CL::Cut(1920, 3840));
    show.Log("1").Add(CL::Cut(3840, 5760));
    show.Open();
    auto probe = show.MakeProbe();
    probe->ClearJump();
    // 2000 lies in the first cut, which leads to 3840. That is the start of the second cut, so the
    // seek goes on to 5760.
    EXPECT_EQ(probe->RecoverySeek(2000), 5760u);
    EXPECT_EQ(probe->GetTickIndex(), 5760u);
    EXPECT_EQ(probe->GetLastSeekTickIndex(), 5760u);
    EXPECT_TRUE(probe->GetJump());
    EXPECT_FALSE(probe->GetJumpForVampRepeatOrCut());
}

TEST(Seek, PreviousAndNextMarkerFromTheFeedsPosition)
{
    TestShow show;
    for (uint32_t tick : {0u, 960u, 1920u})
        show.Log("1").Add(CL::Marker(tick, "m"));
    show.Open();
    auto probe = show.MakeProbe();
    struct Case {
        uint32_t playhead;
        uint32_t left;
    };
    // Shortly after a marker the search goes one further back: 2420 is 500 past 1920 and gives
    // 960, while 3000 is 1080 past it and gives 1920.
    for (const Case& c : std::vector<Case>{{2420, 960}, {500, 0}, {1000, 0}, {3000, 1920}}) {
        show.Feed().Seek(c.playhead);
        EXPECT_EQ(probe->GetSeekLeft(), c.left) << "playhead " << c.playhead;
    }

    show.Feed().Seek(1000);
    EXPECT_EQ(probe->GetSeekRight(), 1920u);
    show.Feed().Seek(2000);
    probe->Seek(2000);
    EXPECT_THROW(probe->GetSeekRight(), vell_ext::NoNextMarker);
    // The query throws past the last marker, but the seek itself absorbs that and leaves the probe
    // at 2000.
    EXPECT_NO_THROW(probe->SeekRight());
    EXPECT_EQ(probe->GetTickIndex(), 2000u);
}

TEST(Seek, BelowTheStartIsRaisedToIt)
{
    TestShow show({{"1", 960, 23040}});
    show.Open();
    auto probe = show.MakeProbe();
    probe->Seek(100);
    EXPECT_EQ(probe->GetTickIndex(), 960u);
    EXPECT_EQ(probe->GetLastSeekTickIndex(), 960u);
    EXPECT_EQ(probe->GetMinStartTickIndex(), 960u);
}

TEST(Seek, PreviousMeasureWithinItsFirstBeatGoesOneFurther)
{
    TestShow show;
    show.Open();
    auto probe = show.MakeProbe();
    // 8180 is 500 ticks into the bar at 7680, less than a beat of 960, so the result is 3840. 9180
    // is 1500 ticks in and gives 7680. In the first bar the result stays at 0.
    struct Case {
        uint32_t playhead;
        uint32_t previous;
    };
    // Bars start every 3840 ticks.
    for (const Case& c : std::vector<Case>{{8180, 3840}, {9180, 7680}, {500, 0}}) {
        show.Feed().Seek(c.playhead);
        EXPECT_EQ(probe->GetPreviousMeasureTickIndex(), c.previous) << "playhead " << c.playhead;
    }
    show.Feed().Seek(8180);
    EXPECT_EQ(probe->GetNextMeasureTickIndex(), 11520u);
    // 20000 lies in the bar that starts at 19200. The next bar would start at 23040, the end of
    // the song, so there is none to return.
    show.Feed().Seek(20000);
    EXPECT_THROW(probe->GetNextMeasureTickIndex(), vell_midi::HowToPlay::SongEnd);
}

} // namespace
