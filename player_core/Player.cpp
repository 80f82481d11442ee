/*
 * Implements the shared part of a player: it passes transport and flow requests to ShowControl and
 * keeps the GUI feed and the GUI listeners in step. Player state, the reset flag, the output
 * device and the caesura cancel request are guarded by playerMutex_, while the active song number
 * has a lock of its own. The GUI feed is optional, so it is looked up and tested at each use.
 * Stops and reloads depend on their order: the position is read before a reset and restored by the
 * final seek.
 */
#include "player_core/Player.h"

#include "player_core/ShowControl.h"
#include "player_core/gui/GuiUpdateInstance.h"
#include "player_core/vell_ext/Navigation.h"

#include "vell_core/ActiveChangeLogShared.h"
#include "vell_core/CallbackDispatcher.h"
#include "vell_core/GuiDispatcher.h"

#include <stdexcept>

namespace {

const char* const kNoFade = "Fade not implemented in this player.";

} // namespace

Player::Player(const std::string&)
{
    // The payload must point to a uint32_t tick, which is read during the callback and not kept.
    notify::callbackDispatcher.AddCallback(this, notify::names::internal_cut, [this](void* payload) {
        DoSeek_(*static_cast<const uint32_t*>(payload));
    });
    notify::callbackDispatcher.AddCallback(this, notify::names::stopped_at_end_of_song,
                                           [this](void*) { StoppedAtEndOfSong(); });
}

Player::~Player()
{
    // Both callbacks capture this, so they have to be gone before the object is; otherwise a later
    // notification would call into a destroyed player.
    notify::callbackDispatcher.RemoveCallbacksForTarget(this);
}

void Player::EnsureGuiIsCurrent()
{
    // Only a player that is not playing pushes a single update; Faded counts as playing here, see
    // IsPlaying().
    if (IsPlaying())
        return;
    if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
        feed->UpdateOnce();
}

void Player::Fade(std::function<void()>, float)
{
    throw std::logic_error(kNoFade);
}

void Player::FadeTo(std::function<void()>, float, float)
{
    throw std::logic_error(kNoFade);
}

bool Player::SetVolume(double volume)
{
    return SetVolume(volume, vell_audio::FirstGain);
}

bool Player::SetVolume(double, vell_audio::VolumeType)
{
    // No volume is stored at this level: false reports that nothing was applied, and GetVolume()
    // answers with full gain.
    return false;
}

double Player::GetVolume()
{
    return GetVolume(vell_audio::FirstGain);
}

double Player::GetVolume(vell_audio::VolumeType)
{
    return 1.0;
}

void Player::SeekToPreviousMeasure()
{
    // Declared outside the try block so that only the measure lookup is covered by the catch; an
    // exception from Seek() still reaches the caller. At the beginning of the song the request is
    // dropped and the position stays.
    uint32_t tick = 0;
    try {
        tick = GetShowControl().GetPreviousMeasureTickIndex();
    } catch (const vell_midi::HowToPlay::SongBegin&) {
        return;
    }
    Seek(tick);
}

void Player::SeekToNextMeasure()
{
    uint32_t tick = 0;
    try {
        tick = GetShowControl().GetNextMeasureTickIndex();
    } catch (const vell_midi::HowToPlay::SongEnd&) {
        return;
    }
    Seek(tick);
}

void Player::SetAttaccaState(const std::string& songNumber, uint8_t state)
{
    GetShowControl().SetAttaccaState(songNumber, state);
}

uint32_t Player::GetMinStartTickIndex()
{
    return GetShowControl().GetMinStartTickIndex();
}

void Player::SetTempoScale(double scale)
{
    userControls_.SetTempoScale(scale);
}

void Player::SetTransposition(int halfSteps)
{
    userControls_.SetTransposition(halfSteps);
}

void Player::FlowControlExit()
{
    // While Playing, leaving the vamp or fermata is all there is to do. A Faded player first
    // returns to Playing and then also leaves the loop. In any other state no loop is left; only
    // the flow status is refreshed. The last two cases go on to Play().
    switch (GetPlayerState()) {
    case PlayerState::Playing:
        GetShowControl().FlowControlExit();
        return;
    case PlayerState::Faded:
        CancelFade(true);
        SetPlayerState(PlayerState::Playing);
        GetShowControl().FlowControlExit();
        break;
    default:
        GetShowControl().CheckForRemainingVampRepeatOrFermata();
        break;
    }
    Play();
}

void Player::Continue()
{
    // Runs before the notification and Unpause(), so the flow control has settled its position and
    // status by the time the GUI starts moving again.
    FlowControlExit();
    notify::guiDispatcher.SendPlaybackStarted();
    if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
        feed->Unpause();
}

void Player::CancelFade(bool) {}

void Player::SetOutputDeviceUid(const char* uid)
{
    std::lock_guard<std::recursive_mutex> lock(playerMutex_);
    outputDeviceUid_ = uid;
}

std::string Player::GetOutputDeviceUid()
{
    std::lock_guard<std::recursive_mutex> lock(playerMutex_);
    return outputDeviceUid_;
}

bool Player::HasPendingCaesura()
{
    return GetShowControl().HasPendingCaesura();
}

bool Player::CurrentSongIsAttacca()
{
    return GetShowControl().SongIsAttacca(activeSongNumber_.Get());
}

void Player::GUINotifyCaesura()
{
    notify::guiDispatcher.SendCaesura(GetShowControl().GetCaesuraTickIndex());
}

bool Player::GetJump()
{
    return GetShowControl().GetJump();
}

void Player::ClearJump()
{
    GetShowControl().ClearJump();
}

bool Player::GetJumpForVampRepeatOrCut()
{
    return GetShowControl().GetJumpForVampRepeatOrCut();
}

bool Player::GetFermataCanceledCaesura()
{
    return GetShowControl().GetFermataCanceledCaesura();
}

PlayerState Player::GetPlayerState() const
{
    std::lock_guard<std::recursive_mutex> lock(playerMutex_);
    return state_;
}

void Player::SetPlayerState(PlayerState state)
{
    std::lock_guard<std::recursive_mutex> lock(playerMutex_);
    state_ = state;
}

bool Player::IsPlaying() const
{
    // One snapshot serves both comparisons, so a state change between them cannot give a mixed
    // answer.
    const PlayerState state = GetPlayerState();
    return state == PlayerState::Playing || state == PlayerState::Faded;
}

bool Player::IsStopped() const
{
    return GetPlayerState() == PlayerState::Stopped;
}

void Player::IsResetting(bool resetting)
{
    std::lock_guard<std::recursive_mutex> lock(playerMutex_);
    resetting_ = resetting;
}

bool Player::IsResetting()
{
    std::lock_guard<std::recursive_mutex> lock(playerMutex_);
    return resetting_;
}

uint32_t Player::GetTickIndex()
{
    gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled();
    // The feed's position wins over the flow control's when a feed is installed, so callers work
    // from the tick the GUI shows.
    return feed == nullptr ? GetShowControl().GetTickIndex() : feed->GetTickIndex();
}

void Player::UserRequestedStop()
{
    StopAndReset();
    notify::guiDispatcher.SendPlaybackStopped();
    if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled()) {
        feed->Pause();
        // The feed is paused now and would not move by itself, hence one explicit update to show
        // the position after the reset.
        feed->UpdateOnce();
    }
    // The volume is taken for the tick reached after the stop, not for the one where playback was
    // interrupted.
    SetVolume(GetShowControl().VolumeAtTick(GetTickIndex()), vell_audio::Combined);
}

void Player::UserCancelCaesura()
{
    // Asked before playerMutex_ is taken, so this method does not hold that mutex while waiting
    // for the flow control's lock. Without a pending caesura no request is left behind.
    if (!GetShowControl().HasPendingCaesura())
        return;
    std::lock_guard<std::recursive_mutex> lock(playerMutex_);
    caesuraCancelRequest_ = true;
}

void Player::LoadNewChangeLog(const std::function<unsigned(unsigned)>& mapTick)
{
    // Read first, because the reset below moves the position. The tick belongs to the old change
    // log and is translated by mapTick only at the end.
    const uint32_t tick = GetTickIndex();
    if (GetOutputShouldRun()) {
        if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
            feed->Pause();
        notify::guiDispatcher.SendPlaybackStopped();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(playerMutex_);
        newChangeLogPending = true;
    }
    Stop();
    GetShowControl().NotifyNewChangeLog();
    ResetPlayerNoFillBuffers();
    // Has to come last: ResetPlayerNoFillBuffers() runs FullReset(), which seeks to the start tick
    // and would undo an earlier seek.
    Seek(mapTick(tick));
}

void Player::MovePlayheadOutOfCut(uint32_t start, uint32_t end, const std::function<unsigned(unsigned)>& mapTick)
{
    const uint32_t tick = GetTickIndex();
    // The range is half open: for a cut from 960 to 1920, tick 960 is moved and tick 1920 stays.
    if (start <= tick && tick < end)
        Seek(mapTick(start));
}

void Player::NotifyNewChangeLog()
{
    GetShowControl().NotifyNewChangeLog();
    ResetPlayer();
}

void Player::ResetPlayerNoFillBuffers()
{
    {
        std::lock_guard<std::recursive_mutex> lock(playerMutex_);
        caesuraCancelRequest_ = false;
    }
    GetShowControl().FullReset();
}

void Player::SetActiveSongNumber(const std::string& songNumber)
{
    // Exclusive counterpart of the shared locks ShowControl takes on the same object. This changes
    // the number only; the song's data follows with ShowControl::LoadSong().
    std::lock_guard<ActiveSongNumber> lock(activeSongNumber_);
    activeSongNumber_.songNumber_ = songNumber;
}

void Player::ResetForRecovery()
{
    std::lock_guard<std::recursive_mutex> lock(playerMutex_);
    caesuraCancelRequest_ = false;
}

void Player::ResetForRecoveryAdvance()
{
    std::lock_guard<std::recursive_mutex> lock(playerMutex_);
    caesuraCancelRequest_ = false;
}

void Player::StoppedAtEndOfSong()
{
    // Listeners hear of the stop and the feed is paused before NextSong() is called, so the stop
    // of the old song is not reported after the change.
    notify::guiDispatcher.SendPlaybackStopped();
    if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
        feed->Pause();
    if (NextSong())
        notify::guiDispatcher.SendNoNextSong();
}

std::string Player::GetNextSong()
{
    // The number is copied before the change log is opened, and access lives until the search has
    // returned. EndOfShow is not caught here, so callers must expect it.
    const std::string current = GetActiveSongNumberRef().Get();
    CL::ActiveChangeLogShared access;
    return vell_ext::get_song_after(access.Get(), current);
}

std::string Player::GetPreviousSong()
{
    // Same order as in GetNextSong(); StartOfShow passes through to the caller.
    const std::string current = GetActiveSongNumberRef().Get();
    CL::ActiveChangeLogShared access;
    return vell_ext::get_song_before(access.Get(), current);
}
