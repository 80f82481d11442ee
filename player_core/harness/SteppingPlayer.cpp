/*
 * Stands in for the sound output: while playing, each Advance takes one step of the flow control,
 * copies the result into a Report, hands the start tick to the installed GUI feed and changes the
 * state at a caesura or the song's end. The transport methods set the state or forward to
 * showControl_, and playback then goes on only as Advance is called. The recorded volumes, the
 * failure switch and the stored callbacks are guarded by playerMutex_, which is recursive.
 */
#include "harness/SteppingPlayer.h"

#include "player_core/gui/GuiUpdateInstance.h"
#include "player_core/vell_ext/Navigation.h"

#include "vell_core/CallbackDispatcher.h"

#include <stdexcept>

// The Player base is constructed first, so its song number and user controls exist when
// showControl_ is given them.
SteppingPlayer::SteppingPlayer(const std::string& showFolder, const vell_midi::ShowData& showData)
    : Player(showFolder), showControl_(GetActiveSongNumberRef(), showData, GetUserControls())
{
}

// The callbacks reach the overrides below: they must stop before this part is gone.
SteppingPlayer::~SteppingPlayer()
{
    notify::callbackDispatcher.RemoveCallbacksForTarget(static_cast<Player*>(this));
}

void SteppingPlayer::SetShutdownFails(bool fails)
{
    std::lock_guard<std::recursive_mutex> lock(playerMutex_);
    shutdownFails_ = fails;
}

std::vector<SteppingPlayer::VolumeCall> SteppingPlayer::TakeVolumeCalls()
{
    std::lock_guard<std::recursive_mutex> lock(playerMutex_);
    std::vector<VolumeCall> taken;
    taken.swap(volumeCalls_);
    return taken;
}

bool SteppingPlayer::GetCaesuraCancelRequest()
{
    std::lock_guard<std::recursive_mutex> lock(playerMutex_);
    return caesuraCancelRequest_;
}

SteppingPlayer::Report SteppingPlayer::Advance()
{
    Report report;
    if (!IsPlaying())
        return report;
    using Outcome = SteppingShowControl::StepResult::Outcome;
    SteppingShowControl::StepResult step;
    if (HasPendingCaesura()) {
        // A seek made a caesura pending: the output fills nothing and stops there.
        step.outcome = Outcome::CaesuraReached;
        // Start and tick are both the current position, so the report covers an empty range, and
        // the switch below pauses just as for a caesura met while advancing.
        step.start = step.tick = showControl_.GetTickIndex();
    } else {
        step = showControl_.Step();
    }
    report.start = step.start;
    report.tick = step.tick;
    report.cuts = std::move(step.cuts);
    // The jump's details are copied out before ClearJump, so that one jump shows up in one report
    // and not again in the next.
    report.jumped = GetJump();
    if (report.jumped) {
        report.jumpForLoop = GetJumpForVampRepeatOrCut();
        report.jumpFrom = showControl_.GetPreJumpTickIndex();
        report.jumpTo = showControl_.GetLastJumpTargetTickIndex();
        ClearJump();
    }
    // The tick sent is the start of the step, or the last jump target after a jump, not the tick
    // reached. Without an installed feed the step simply goes on.
    if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
        feed->SendGuiUpdateWithTickIndex(step.start);

    // In both stopping cases the state is changed before the notice goes out, so a receiver that
    // asks finds the player already paused or stopped.
    switch (step.outcome) {
    case Outcome::Advanced:
        report.outcome = Report::Outcome::Advanced;
        break;
    case Outcome::CaesuraReached:
        report.outcome = Report::Outcome::CaesuraStop;
        SetPlayerState(PlayerState::Paused);
        GUINotifyCaesura();
        showControl_.OnCaesuraStop();
        break;
    case Outcome::SongEnd:
        report.outcome = Report::Outcome::SongEnd;
        SetPlayerState(PlayerState::Stopped);
        notify::callbackDispatcher.Notify(notify::names::stopped_at_end_of_song, nullptr);
        break;
    }
    return report;
}

double SteppingPlayer::GetElapsedSeconds()
{
    // Derived from the tick position rather than from a clock, so the value stands still between
    // steps.
    return showControl_.ConvertTickIndexToSeconds(showControl_.GetTickIndex());
}

double SteppingPlayer::GetTotalDurationSeconds()
{
    return showControl_.ConvertTickIndexToSeconds(showControl_.GetEndTickIndex());
}

bool SteppingPlayer::GetOutputShouldRun() const
{
    return IsPlaying();
}

void SteppingPlayer::LoadSong(const std::string& songNumber)
{
    // The number has to be set first: showControl_.LoadSong takes no argument and relies on the
    // active song number it was given at construction. The reset comes last so that it applies to
    // the new song.
    SetActiveSongNumber(songNumber);
    showControl_.LoadSong();
    showControl_.FullReset();
}

bool SteppingPlayer::NextSong()
{
    std::string next;
    try {
        next = GetNextSong();
    } catch (const vell_ext::EndOfShow&) {
        // True reports that there is no next song; LoadSong is not reached, so the current song
        // stays loaded.
        return true;
    }
    LoadSong(next);
    return false;
}

void SteppingPlayer::Pause(bool)
{
    SetPlayerState(PlayerState::Paused);
}

void SteppingPlayer::PreviousSong()
{
    std::string previous;
    try {
        previous = GetPreviousSong();
    } catch (const vell_ext::StartOfShow&) {
        return;
    }
    LoadSong(previous);
}

bool SteppingPlayer::SetVolume(double volume, vell_audio::VolumeType type)
{
    std::lock_guard<std::recursive_mutex> lock(playerMutex_);
    // Recorded before the base class is called, so the entry is kept whatever that call returns.
    volumeCalls_.push_back({volume, type});
    return Player::SetVolume(volume, type);
}

void SteppingPlayer::Seek(uint32_t tick)
{
    showControl_.Seek(tick);
}

void SteppingPlayer::SeekLeft()
{
    showControl_.SeekLeft();
}

void SteppingPlayer::SeekRight()
{
    showControl_.SeekRight();
}

void SteppingPlayer::PrepareForExit()
{
    Stop();
}

void SteppingPlayer::Shutdown()
{
    // Stopping comes before the test of the flag, so even a shut-down that throws leaves the state
    // stopped and the flow control reset.
    Stop();
    std::lock_guard<std::recursive_mutex> lock(playerMutex_);
    if (shutdownFails_)
        throw std::runtime_error("the stepping player's shut-down failed");
}

void SteppingPlayer::Stop()
{
    StopAndFullReset_();
}

void SteppingPlayer::StopAndReset()
{
    StopAndFullReset_();
}

void SteppingPlayer::SetTimeCodeCallback(std::function<void(double, double, double)> callback)
{
    std::lock_guard<std::recursive_mutex> lock(playerMutex_);
    timeCodeCallback_ = std::move(callback);
}

void SteppingPlayer::SetFullFrameTimeCodeCallback(std::function<void(double)> callback)
{
    std::lock_guard<std::recursive_mutex> lock(playerMutex_);
    fullFrameTimeCodeCallback_ = std::move(callback);
}

void SteppingPlayer::ResetPlayer()
{
    ResetPlayerNoFillBuffers();
}

void SteppingPlayer::Play()
{
    SetPlayerState(PlayerState::Playing);
}

void SteppingPlayer::DoSeek_(uint32_t tick)
{
    showControl_.Seek(tick);
}

void SteppingPlayer::StopAndFullReset_()
{
    {
        // The state and the pending flag change together under the lock. The inner scope ends it
        // before FullReset, so this method does not hold the player lock while the flow control
        // resets.
        std::lock_guard<std::recursive_mutex> lock(playerMutex_);
        SetPlayerState(PlayerState::Stopped);
        newChangeLogPending = false;
    }
    showControl_.FullReset();
}
