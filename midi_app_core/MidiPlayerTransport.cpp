// The transport of the MIDI player: arming, playing, pausing, stopping, seeking, song
// changes and the stops at caesuras.
#include "midi_app_core/MidiPlayer.h"

#include "midi_app_core/MidiShowControl.h"

#include "player_core/gui/GuiUpdateInstance.h"
#include "player_core/vell_ext/Navigation.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/GuiDispatcher.h"
#include "vell_midi/SoundFont.h"
#include "kit/Sleep.h"

namespace {

// Within this many ticks after a song's start, PreviousSong goes to the song before.
constexpr uint32_t kRestartSongTicks = 1920;

void UpdateFeedOnce()
{
    if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
        feed->UpdateOnce();
}

} // namespace

void MidiPlayer::ArmPlayback()
{
    vell_midi::MidiOutput& output = GetMidiOutput();
    vell_midi::MidiOutput::BufferLock lock(output.GetBufferLock());
    if (output.PlaybackIsActive())
        return;
    while (output.GetPrimeBuffersInProgress()) {
        lock.unlock();
        kit::Sleep(1);
        lock.lock();
    }
    GetMidiShowControl().ArmPlayback();
    output.ArmPlayback();
}

void MidiPlayer::FillBuffers()
{
    vell_midi::MidiOutput& output = GetMidiOutput();
    vell_midi::MidiOutput::BufferLock lock(output.GetBufferLock());
    if (output.PlaybackIsActive())
        return;
    output.Seek(GetMidiShowControl().GetTickIndex());
    output.PrimeBuffers(lock);
}

// Armed, the clock waits for the conductor's beats when there is a conduct beat, unless
// the player stopped at a caesura on its own: then it runs by itself once.
void MidiPlayer::Play()
{
    // Right after start-up the built-in synthesizer may still be loading its sound font:
    // the song starts when it can sound, not with its first notes lost or bunched.
    vell_midi::WaitForSoundFont();
    std::lock_guard<std::recursive_mutex> lock(outputLock_);
    if (GetPlayerState() != PlayerState::Playing) {
        SetPlayerState(PlayerState::Playing);
        ArmPlayback();
        MidiShowControl& showControl = GetMidiShowControl();
        if (GetHasConductBeat() && !showControl.GetHitCaesuraInAutoPilot()) {
            showControl.SendExpectsPickupBeat(0);
            UpdateFeedOnce();
        } else {
            showControl.SetConductorMode(false);
            showControl.SetConductorModeIdle(false);
            GetMidiClock().ContinuousMode();
        }
    }
    notify::guiDispatcher.SendPlaybackStarted();
}

void MidiPlayer::Continue()
{
    std::lock_guard<std::recursive_mutex> lock(outputLock_);
    Player::Continue();
}

void MidiPlayer::Pause(bool)
{
    std::lock_guard<std::recursive_mutex> lock(outputLock_);
    if (GetPlayerState() != PlayerState::Playing)
        return;
    SetPlayerState(PlayerState::Paused);
    vell_midi::MidiOutput& output = GetMidiOutput();
    MidiShowControl& showControl = GetMidiShowControl();
    output.DisarmPlayback();
    showControl.ClearExpectsPickupBeat();
    showControl.Seek(GetTickIndex());
    output.AllNotesOff();
    output.DisarmPlayback();
    FillBuffers();
    notify::guiDispatcher.SendPlaybackPaused();
}

// A new change log stops the player before it is loaded; the position is then mapped
// into the new log, so the stop must not seek in the old one.
void MidiPlayer::Stop()
{
    std::lock_guard<std::recursive_mutex> lock(outputLock_);
    if (GetPlayerState() == PlayerState::Stopped)
        return;
    SetPlayerState(PlayerState::Stopped);
    if (!GetOutputShouldRun())
        return;
    vell_midi::MidiOutput& output = GetMidiOutput();
    output.DisarmPlayback();
    bool changeLogPending = false;
    {
        std::lock_guard<std::recursive_mutex> player(playerMutex_);
        changeLogPending = newChangeLogPending;
        newChangeLogPending = false;
    }
    if (!changeLogPending)
        GetMidiShowControl().Seek(GetTickIndex());
    output.AllNotesOff();
}

void MidiPlayer::StopAndReset()
{
    std::lock_guard<std::recursive_mutex> lock(outputLock_);
    if (GetPlayerState() == PlayerState::Stopped)
        return;
    SetPlayerState(PlayerState::Stopped);
    if (GetOutputShouldRun()) {
        vell_midi::MidiOutput& output = GetMidiOutput();
        output.DisarmPlayback();
        output.AllNotesOff();
    }
    ResetPlayer();
}

void MidiPlayer::ResetPlayer()
{
    ResetPlayerNoFillBuffers();
    FillBuffers();
    EnsureGuiIsCurrent();
}

void MidiPlayer::ResetPlayerNoFillBuffers()
{
    Player::ResetPlayerNoFillBuffers();
    GetMidiOutput().ResetMidiOutput();
}

void MidiPlayer::Seek(uint32_t tick)
{
    std::lock_guard<std::recursive_mutex> lock(outputLock_);
    MidiShowControl& showControl = GetMidiShowControl();
    showControl.ResetCaesuraState(tick);
    showControl.ReceivedSeekFromUser();
    DoSeek_(tick);
}

// Standing still, the buffers are filled from the new position at once; playing in
// conductor mode, the conductor gives the pickup beat again; playing freely, the next
// buffer jumps.
void MidiPlayer::DoSeek_(uint32_t tick)
{
    std::lock_guard<std::recursive_mutex> lock(outputLock_);
    MidiShowControl& showControl = GetMidiShowControl();
    vell_midi::MidiOutput& output = GetMidiOutput();
    showControl.Seek(tick);
    const bool playing = GetPlayerState() == PlayerState::Playing;
    if (!playing) {
        showControl.ResetGuiUpdate();
        FillBuffers();
        fullFrameTimeCodeCallback_(showControl.ConvertTickIndexToSeconds(tick));
    } else if (showControl.GetConductorMode()) {
        output.DisarmPlayback();
        showControl.ResetGuiUpdate();
        FillBuffers();
        ArmPlayback();
        showControl.SendExpectsPickupBeat(0);
        fullFrameTimeCodeCallback_(showControl.ConvertTickIndexToSeconds(tick));
    }
    output.AllNotesOff();
    EnsureGuiIsCurrent();
}

void MidiPlayer::SeekLeft()
{
    Seek(GetMidiShowControl().GetSeekLeft());
}

void MidiPlayer::SeekRight()
{
    uint32_t tick = 0;
    try {
        tick = GetMidiShowControl().GetSeekRight();
    } catch (const vell_ext::NoNextMarker&) {
        return;
    }
    Seek(tick);
}

void MidiPlayer::SeekToPreviousMeasure()
{
    std::lock_guard<std::recursive_mutex> lock(outputLock_);
    Player::SeekToPreviousMeasure();
}

void MidiPlayer::SeekToNextMeasure()
{
    std::lock_guard<std::recursive_mutex> lock(outputLock_);
    Player::SeekToNextMeasure();
}

void MidiPlayer::LoadSong(const std::string& songNumber)
{
    std::lock_guard<std::recursive_mutex> lock(outputLock_);
    Stop();
    DoLoadSongAndGetIsFinished_(songNumber);
    ResetPlayer();
}

// A song the show data lacks leaves the song before active, as the flow control keeps
// that song's data.
bool MidiPlayer::DoLoadSongAndGetIsFinished_(const std::string& songNumber)
{
    const std::string previous = GetActiveSongNumberRef().Get();
    SetActiveSongNumber(songNumber);
    try {
        GetMidiShowControl().LoadSong();
    } catch (...) {
        SetActiveSongNumber(previous);
        throw;
    }
    if (GetActiveSongNumberRef().Get() == songNumber) {
        notify::callbackDispatcher.Notify(notify::names::songLoaded, nullptr);
        notify::guiDispatcher.SendSongLoaded(songNumber);
    }
    return true;
}

bool MidiPlayer::NextSong()
{
    {
        std::lock_guard<std::recursive_mutex> lock(outputLock_);
        Stop();
        notify::guiDispatcher.SendPlaybackStopped();
    }
    std::unique_lock<std::recursive_mutex> outputLock(outputLock_, std::defer_lock);
    std::unique_lock<std::recursive_mutex> playerLock(playerMutex_, std::defer_lock);
    std::lock(outputLock, playerLock);
    std::string next;
    try {
        next = GetNextSong();
    } catch (const vell_ext::EndOfShow&) {
        playerLock.unlock();
        Seek(0); // the flow control keeps it inside the song
        return true;
    }
    playerLock.unlock();
    DoLoadSongAndGetIsFinished_(next);
    ResetPlayer();
    return false;
}

void MidiPlayer::PreviousSong()
{
    std::lock_guard<std::recursive_mutex> lock(outputLock_);
    Stop();
    notify::guiDispatcher.SendPlaybackStopped();
    const uint32_t start = GetMidiShowControl().GetStartTickIndex();
    if (GetTickIndex() > start + kRestartSongTicks) {
        Seek(start);
        return;
    }
    std::string previous;
    try {
        previous = GetPreviousSong();
    } catch (const vell_ext::StartOfShow&) {
        Seek(start);
        return;
    }
    DoLoadSongAndGetIsFinished_(previous);
    ResetPlayer();
}

bool MidiPlayer::LoadNextSongAttacca()
{
    std::string next;
    try {
        next = GetNextSong();
    } catch (const vell_ext::EndOfShow&) {
        return false;
    }
    return DoLoadSongAndGetIsFinished_(next);
}

void MidiPlayer::NotifyOutputHasStopped()
{
    MidiShowControl& showControl = GetMidiShowControl();
    if (!showControl.HasPendingCaesura()) {
        SetPlayerState(PlayerState::Stopped);
        notify::callbackDispatcher.Notify(notify::names::stopped_at_end_of_song, nullptr);
        return;
    }
    showControl.OnCaesuraStop();
    SetPlayerState(PlayerState::Paused);
    UpdateFeedOnce();
    notify::guiDispatcher.SendCaesura(showControl.GetCaesuraTickIndex());
    notify::guiDispatcher.SendPlaybackPaused();
    GetMidiOutput().AllNotesOff();
    FillBuffers();
}

bool MidiPlayer::SeekToCaesuraStop()
{
    if (GetPlayerState() != PlayerState::Playing)
        return false;
    GetMidiOutput().DisarmPlayback();
    NotifyOutputHasStopped();
    return true;
}

void MidiPlayer::ProcessJumpToCaesura()
{
    GetMidiOutput().DisarmPlayback();
    GetMidiShowControl().ResetGuiUpdate();
    FillBuffers();
    ArmPlayback();
}
