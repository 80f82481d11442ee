/*
 * Checks the transport logic of the abstract player: leaving flow control, moving out of a cut,
 * taking in a new change log, stopping, and answering volume and fade calls it doesn't support.
 * RecordingPlayer notes calls as strings, so a test can compare their order as one list. The
 * fixture's show has a cut from 5760 to 7680 and a caesura at 9600. The list is cleared right
 * before an action whose calls are compared.
 */
#include "TestShow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records the transport calls that the abstract player makes and the flow control's
// reloads of the song log; the jump flag at each call tells whether the flow control was
// reset since (a reload clears it).
class RecordingPlayer : public SteppingPlayer {
public:
    RecordingPlayer(const std::string& folder, const vell_midi::ShowData& data) : SteppingPlayer(folder, data)
    {
        // The base constructor has already run and calls is constructed by now, so the observer
        // can append to it.
        GetSteppingShowControl().SetReloadObserver([this] { calls.push_back("reload"); });
    }

    void Play() override
    {
        calls.push_back("play");
        SteppingPlayer::Play();
    }
    void Stop() override
    {
        // The call is noted before it is forwarded, so the text shows the jump flag as it stood on
        // arrival.
        calls.push_back(std::string("stop") + (GetShowControl().GetJump() ? " jump" : ""));
        SteppingPlayer::Stop();
    }
    void Seek(uint32_t tick) override
    {
        calls.push_back("seek " + std::to_string(tick));
        SteppingPlayer::Seek(tick);
    }
    // Noted only, not forwarded.
    void CancelFade(bool) override { calls.push_back("cancel fade"); }
    bool CancelRequested()
    {
        // The flag belongs to the player's guarded state, so it is read under the player's mutex.
        std::lock_guard<std::recursive_mutex> lock(playerMutex_);
        return caesuraCancelRequest_;
    }

    std::vector<std::string> calls;

protected:
    void ResetPlayerNoFillBuffers() override
    {
        calls.push_back(std::string("reset") + (GetShowControl().GetJump() ? " jump" : ""));
        SteppingPlayer::ResetPlayerNoFillBuffers();
    }
};

class PlayerFixture : public ::testing::Test {
protected:
    PlayerFixture()
    {
        show_.Log("1").Add(CL::Cut(5760, 7680));
        show_.Log("1").Add(CL::Caesura(9600));
        show_.Open([](const std::string& folder, const vell_midi::ShowData& data) {
            return std::make_unique<RecordingPlayer>(folder, data);
        });
        // The cast holds because the factory above makes a RecordingPlayer. Whatever opening the
        // show has noted is dropped next.
        player_ = static_cast<RecordingPlayer*>(&show_.Player());
        player_->calls.clear();
    }

    TestShow show_;
    RecordingPlayer* player_ = nullptr;
};

TEST_F(PlayerFixture, FlowControlExitPlaysUnlessAlreadyPlaying)
{
    struct Case {
        PlayerState state;
        std::vector<std::string> calls;
        PlayerState after;
    };
    // Faded needs both calls, in this order: the fade is canceled before play starts.
    const std::vector<Case> cases = {
        {PlayerState::Playing, {}, PlayerState::Playing},
        {PlayerState::Paused, {"play"}, PlayerState::Playing},
        {PlayerState::Stopped, {"play"}, PlayerState::Playing},
        {PlayerState::Faded, {"cancel fade", "play"}, PlayerState::Playing},
    };
    for (const Case& c : cases) {
        player_->SetPlayerState(c.state);
        player_->calls.clear();
        player_->FlowControlExit();
        EXPECT_EQ(player_->calls, c.calls) << "from state " << static_cast<int>(c.state);
        EXPECT_EQ(player_->GetPlayerState(), c.after);
    }
}

TEST_F(PlayerFixture, MovePlayheadOutOfCutOnlyFromInsideTheRange)
{
    const auto plus100 = [](unsigned tick) { return tick + 100; };
    struct Case {
        uint32_t playhead;
        std::vector<std::string> calls;
    };
    // The range includes 5760 and excludes 7680. The target is the mapped start of the cut, not
    // the mapped playhead, so 5760 and 7679 both lead to 5760 + 100 = 5860.
    for (const Case& c : std::vector<Case>{{7680, {}}, {5760, {"seek 5860"}}, {7679, {"seek 5860"}}, {5759, {}}}) {
        // The position comes from the feed, so the feed is moved and not the player.
        show_.Feed().Seek(c.playhead);
        player_->calls.clear();
        player_->MovePlayheadOutOfCut(5760, 7680, plus100);
        EXPECT_EQ(player_->calls, c.calls) << "playhead " << c.playhead;
    }
}

TEST_F(PlayerFixture, LoadNewChangeLogStopsReloadsResetsAndSeeksBack)
{
    player_->Seek(1000); // leaves the jump flag up
    player_->calls.clear();
    player_->LoadNewChangeLog([](unsigned tick) { return tick * 2; });
    // The flag is still up at the stop. The reload clears it, so the reset is noted without "
    // jump". The old position 1000 goes through the given function and becomes 2000.
    EXPECT_EQ(player_->calls, (std::vector<std::string>{"stop jump", "reload", "reset", "seek 2000"}));

    player_->calls.clear();
    // Calling an empty std::function throws. The list still begins with a stop, so the player was
    // stopped before the exception came out.
    EXPECT_THROW(player_->LoadNewChangeLog(std::function<unsigned(unsigned)>()), std::bad_function_call);
    ASSERT_FALSE(player_->calls.empty());
    // Only the first four characters are compared, because " jump" may follow.
    EXPECT_EQ(player_->calls.front().substr(0, 4), "stop");
}

TEST_F(PlayerFixture, VolumeAndFadeOfThePlayerWithoutThem)
{
    // This player has a fixed volume: it reads 1.0 for these types, and SetVolume answers false
    // without changing it.
    for (vell_audio::VolumeType type : {vell_audio::Combined, vell_audio::FirstGain, vell_audio::SecondGain}) {
        EXPECT_EQ(player_->GetVolume(type), 1.0);
        EXPECT_FALSE(player_->SetVolume(0.5, type));
    }
    EXPECT_EQ(player_->GetVolume(), 1.0);
    EXPECT_FALSE(player_->SetVolume(0.5));

    bool called = false;
    const auto onDone = [&called] { called = true; };
    // Both fades throw, and neither may call onDone, since a caller would take that as a finished
    // fade.
    for (const auto& fade : std::vector<std::function<void()>>{[&] { player_->Fade(onDone, 1.0f); },
                                                               [&] { player_->FadeTo(onDone, 1.0f, 0.5f); }}) {
        try {
            fade();
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "Fade not implemented in this player.");
        }
    }
    EXPECT_FALSE(called);
}

TEST_F(PlayerFixture, StatesAndTheCaesuraCancelRequest)
{
    // A faded player still counts as playing, although FlowControlExit starts it again from this
    // state.
    player_->SetPlayerState(PlayerState::Faded);
    EXPECT_TRUE(player_->IsPlaying());
    EXPECT_FALSE(player_->IsStopped());
    player_->SetPlayerState(PlayerState::Paused);
    EXPECT_FALSE(player_->IsPlaying());

    // A cancel request is kept only while a caesura is pending; otherwise it could cancel a later
    // one.
    player_->UserCancelCaesura();
    EXPECT_FALSE(player_->CancelRequested()) << "no caesura is pending";
    // Seeking exactly onto the fixture's caesura makes it pending.
    player_->Seek(9600);
    ASSERT_TRUE(player_->HasPendingCaesura());
    player_->UserCancelCaesura();
    EXPECT_TRUE(player_->CancelRequested());
    // A reset drops the request, so it can't carry over.
    player_->ResetPlayer();
    EXPECT_FALSE(player_->CancelRequested());
}

TEST_F(PlayerFixture, UserRequestedStopGoesBackToTheStartAndStopsTheFeed)
{
    player_->Play();
    // Two steps move the position off 0, so the zeros checked below come from the stop.
    show_.Show().Step();
    show_.Show().Step();
    player_->UserRequestedStop();
    EXPECT_TRUE(player_->IsStopped());
    EXPECT_EQ(player_->GetShowControl().GetTickIndex(), 0u);
    EXPECT_EQ(player_->GetTickIndex(), 0u);
}

} // namespace
