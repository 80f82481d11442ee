// The MIDI player's GUI feed: who owns the installed feed, and where its ticks come from.
#include "ProductFixture.h"

#include "midi_app_core/MidiPlayer.h"
#include "midi_app_core/gui/MidiAppGuiUpdate.h"

#include "vell_tessaly/TessalyPlayer.h"

#include "player_core/gui/GuiUpdateInstance.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using MidiGuiFeed = ProductFixture;

// The installed feed's player, or null.
MidiPlayer* FeedOwner()
{
    // The cast gives null both for no installed feed and for a feed of another type.
    auto* feed = dynamic_cast<gui::MidiAppGuiUpdate*>(gui::GetGuiUpdateIfInstalled());
    return feed == nullptr ? nullptr : &feed->GetMidiPlayer();
}

TEST_F(MidiGuiFeed, OnlyAPlayersOwnFeedGoesWithIt)
{
    EXPECT_EQ(FeedOwner(), &Player());
    auto first = std::make_unique<vell::TessalyPlayer>(RecorderIndex(), kShowFolder, Show().GetShowData());
    auto second = std::make_unique<vell::TessalyPlayer>(RecorderIndex(), kShowFolder, Show().GetShowData());
    EXPECT_EQ(FeedOwner(), second.get());
    // The second player's feed has replaced the first's, so destroying the first must leave the
    // installed one alone.
    first.reset();
    EXPECT_EQ(FeedOwner(), second.get());
    // This feed is the installed one and goes with its player; the fixture player's earlier feed
    // does not come back.
    second.reset();
    EXPECT_EQ(gui::GetGuiUpdateIfInstalled(), nullptr);
}

// The feed's threads are stopped, so that only the test takes the ticks.
TEST_F(MidiGuiFeed, TheTickSourceTakesQueuedTicksThenFollowsTheState)
{
    auto& feed = dynamic_cast<gui::MidiAppGuiUpdate&>(GetGuiUpdate());
    feed.Quit();
    Show().LoadSong("2");
    Show().Seek(1920);
    feed.UseCurrentPosition();
    uint32_t tick = 0;

    // All three are queued before one is taken, so the loop below checks the order as well as the
    // values.
    for (const uint32_t queued : {40u, 80u, 120u})
        feed.SendGuiUpdateWithTickIndex(queued);
    for (const uint32_t queued : {40u, 80u, 120u}) {
        EXPECT_TRUE(feed.GetNextTickIndex(&tick));
        EXPECT_EQ(tick, queued);
    }

    // The queue is empty by now. The result is false, yet the feed's own tick is still written.
    feed.Seek(777);
    EXPECT_FALSE(feed.GetNextTickIndex(&tick)) << "stopped";
    EXPECT_EQ(tick, 777u);

    Show().Play();
    Advance(100 * kMillisecond);
    // Five reports, 40 ticks apart from the seek position: 1920 + 4 * 40 = 2080.
    for (const uint32_t played : {1920u, 1960u, 2000u, 2040u, 2080u}) {
        EXPECT_TRUE(feed.GetNextTickIndex(&tick));
        EXPECT_EQ(tick, played) << "the output's reports, in order";
    }
    // The loop has drained the queue, and 777 differs from the output's 2080, so the value tells
    // which source answered.
    feed.Seek(777);
    EXPECT_TRUE(feed.GetNextTickIndex(&tick));
    EXPECT_EQ(tick, 2080u) << "playing: the output's tick";

    Show().Stop();
    LearnConductBeat();
    Show().Play();
    // An assertion, since the last check means nothing unless the player is waiting.
    ASSERT_TRUE(Player().IsWaitingForConductor());
    feed.Seek(555);
    feed.UseCurrentPosition();
    EXPECT_TRUE(feed.GetNextTickIndex(&tick));
    EXPECT_EQ(tick, 555u) << "waiting for the conductor: the feed's tick";
}

} // namespace
