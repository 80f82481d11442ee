/*
 * Checks the facade's transport calls against the player, the flow control and the audio feed
 * behind it: pausing, state queries, loading, seeking, attacca, stopping and shutting down. The
 * fixture prepares two songs and opens the show in its constructor, so each test starts with a
 * facade ready for use. Several tests force the player's state directly and then make one facade
 * call, so that the outcome depends on that call and not on how the state was reached.
 */
#include "FacadeFixture.h"

#include "harness/RecordingGuiObserver.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/Caesura.h"
#include "vell_core/VolumePoint.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A seek to exactly this tick leaves the caesura pending; a seek to 1920 does not.
constexpr uint32_t kCaesura = 9600;

// Song "1" with a caesura and written bars; song "2" starts at 1920 with its volume
// halved there.
class TransportFixture : public FacadeFixture {
protected:
    TransportFixture()
        : FacadeFixture({TestShow::Song{"1", 0, 23040, {}, {TL::BarsBeats(0, "1", 1), TL::BarsBeats(3840, "2", 1)}},
                         TestShow::Song{"2", 1920, 23040}})
    {
        // The change logs are filled before Open, since the facade reads the show when it opens.
        show_.Log("1").Add(CL::Caesura(kCaesura));
        show_.Log("2").SetVolumePoints({CL::VolumePoint{1920, 0.5}});
        Open();
    }

    bool FeedPaused() { return facade_->GetFeed().GetIsPaused(); }
    // The flow control's position, which is read separately from the facade's own GetTickIndex.
    uint32_t FlowTick() { return Player().GetShowControl().GetTickIndex(); }
};

TEST_F(TransportFixture, PauseCancelsAPendingCaesuraUnlessFaded)
{
    struct Case {
        PlayerState state;
        bool caesuraPending;
        bool cancelRequested;
        PlayerState after;
        bool feedPaused;
    };
    // Playing or paused with a caesura pending, Pause(false) asks for its cancellation and leaves
    // state and feed alone. From Faded the caesura is passed over and the player really pauses, as
    // it does without a caesura.
    const std::vector<Case> cases = {
        {PlayerState::Playing, true, true, PlayerState::Playing, false},
        {PlayerState::Paused, true, true, PlayerState::Paused, false},
        {PlayerState::Faded, true, false, PlayerState::Paused, true},
        {PlayerState::Playing, false, false, PlayerState::Paused, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.state)) + (c.caesuraPending ? " with caesura" : ""));
        facade_->Stop();
        Player().ResetPlayer(); // drops the last case's cancel request
        facade_->Seek(c.caesuraPending ? kCaesura : 1920);
        ASSERT_EQ(Player().HasPendingCaesura(), c.caesuraPending);
        // The state is set after the seek, so the seek cannot change the state under test.
        Player().SetPlayerState(c.state);
        // The feed starts unpaused in every case, so a paused feed afterwards comes from the Pause
        // call.
        facade_->GetFeed().Unpause();
        facade_->Pause(false);
        EXPECT_EQ(Player().GetCaesuraCancelRequest(), c.cancelRequested);
        EXPECT_EQ(Player().GetPlayerState(), c.after);
        EXPECT_EQ(FeedPaused(), c.feedPaused);
    }
}

TEST_F(TransportFixture, StateQueriesTreatAFadedPlayerAsNotPlaying)
{
    struct Case {
        PlayerState state;
        uint8_t value;
        bool playing, paused, faded, stopped;
    };
    // The values are separate bits, 1, 2, 4 and 8, and exactly one of the four queries is true for
    // each state.
    for (const Case& c : std::vector<Case>{{PlayerState::Stopped, 1, false, false, false, true},
                                           {PlayerState::Playing, 2, true, false, false, false},
                                           {PlayerState::Paused, 4, false, true, false, false},
                                           {PlayerState::Faded, 8, false, false, true, false}}) {
        Player().SetPlayerState(c.state);
        EXPECT_EQ(facade_->GetState(), c.value);
        EXPECT_EQ(facade_->GetIsPlaying(), c.playing);
        EXPECT_EQ(facade_->GetIsPaused(), c.paused);
        EXPECT_EQ(facade_->GetIsFaded(), c.faded);
        EXPECT_EQ(facade_->GetIsStopped(), c.stopped);
        EXPECT_EQ(facade_->IsStopped(), c.stopped);
    }
    // The player itself counts Faded as playing while the facade does not, so the two queries are
    // not interchangeable.
    Player().SetPlayerState(PlayerState::Faded);
    EXPECT_TRUE(Player().IsPlaying());
}

TEST_F(TransportFixture, LoadSongAtTimePlaysAgainOnlyWhenItWasPlaying)
{
    RecordingGuiObserver observer;
    facade_->LoadSongAtTime("2", 5760);
    EXPECT_EQ(facade_->GetCurrentSongNumber(), "2");
    EXPECT_EQ(FlowTick(), 5760u);
    EXPECT_TRUE(facade_->GetIsStopped());
    for (const RecordingGuiObserver::Event& event : observer.Take())
        EXPECT_NE(event.kind, notify::GuiEventKind::PlaybackStopped) << "the output was not running";

    // A faded player with a running feed counts as playing here, so the load has to start playback
    // again and end up in Playing, not in Faded.
    Player().SetPlayerState(PlayerState::Faded);
    facade_->GetFeed().Unpause();
    facade_->LoadSongAtTime("1", 7680);
    EXPECT_EQ(facade_->GetCurrentSongNumber(), "1");
    EXPECT_EQ(FlowTick(), 7680u);
    EXPECT_TRUE(facade_->GetIsPlaying());
    EXPECT_TRUE(FeedPaused()) << "the running output's song was taken away";
    // The comparison adds 1 for each matching event, so a notification sent twice fails the test
    // as well as a missing one.
    int stopped = 0;
    for (const RecordingGuiObserver::Event& event : observer.Take())
        stopped += event.kind == notify::GuiEventKind::PlaybackStopped;
    EXPECT_EQ(stopped, 1);
}

TEST_F(TransportFixture, SeekToBarMovesOnlyToAWrittenBar)
{
    facade_->Seek(1920);
    // Bar "7" is not among the written bars, so the call returns false and the position stays at
    // 1920. Bar "2" is written at 3840.
    EXPECT_FALSE(facade_->SeekToBar("7"));
    EXPECT_EQ(FlowTick(), 1920u);
    EXPECT_TRUE(facade_->SeekToBar("2"));
    EXPECT_EQ(FlowTick(), 3840u);
}

TEST_F(TransportFixture, SetAttaccaReachesTheChangeLogAndTheFlowControl)
{
    facade_->SetAttacca("1", 1);
    EXPECT_EQ(facade_->GetAttacca("1"), 1);
    EXPECT_TRUE(Player().GetShowControl().SongIsAttacca("1"));
    // The change log keeps the value 2 as given, but the flow control treats the song as attacca
    // for 1 and not for 2.
    facade_->SetAttacca("1", 2);
    EXPECT_EQ(facade_->GetAttacca("1"), 2);
    EXPECT_FALSE(Player().GetShowControl().SongIsAttacca("1"));
}

TEST_F(TransportFixture, StopSetsTheVolumeOfTheAutomationWhereTheFeedStands)
{
    facade_->LoadSong("2");
    Player().GetShowControl().DoOscProcessing(true);
    facade_->Play();
    facade_->Step();
    // Discards the volume calls made by Play and Step, so that the single call counted below
    // belongs to Stop.
    Player().TakeVolumeCalls();
    facade_->Stop();
    EXPECT_TRUE(facade_->GetIsStopped());
    EXPECT_EQ(facade_->GetTickIndex(), 1920u) << "back at the song's start";
    const std::vector<SteppingPlayer::VolumeCall> calls = Player().TakeVolumeCalls();
    ASSERT_EQ(calls.size(), 1u);
    // Song "2" has its volume point of 0.5 at 1920, where the feed stands.
    EXPECT_EQ(calls[0].volume, 0.5);
    EXPECT_EQ(calls[0].type, vell_audio::Combined);
}

TEST_F(TransportFixture, ShutdownRunsEveryStepAndRethrowsTheFirstFailure)
{
    // A command, a source and the time code are all active first, so that each step of the
    // shut-down has something to undo.
    facade_->SetMidiCommand(0, 0x90, 0, 60);
    facade_->SetMidiSource(0);
    facade_->ActivateMidiTimeCode();
    Player().SetShutdownFails(true);
    try {
        facade_->Shutdown();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the stepping player's shut-down failed");
    }
    // The player's failure must not cut the other steps short: the source is released and the time
    // code is off although Shutdown threw.
    EXPECT_FALSE(facade_->HasMidiSource());
    EXPECT_FALSE(facade_->GetMidiTimeCodeIsActive());
    // A callback still registered would start playback or move on to song "2", which the two
    // checks below would notice.
    for (const char* topic : {notify::names::midiCommandPlay, notify::names::midiCommandNextSong,
                              notify::names::midiCommandContinue})
        notify::callbackDispatcher.Notify(topic, nullptr);
    EXPECT_TRUE(facade_->GetIsStopped()) << "no command reaches a shut-down facade";
    EXPECT_EQ(facade_->GetCurrentSongNumber(), "1");

    // Shutdown may be called again after a failed one; an exception here would fail the test.
    Player().SetShutdownFails(false);
    facade_->Shutdown();
}

} // namespace
