/*
 * Moves through a show's songs and positions without an output, leaving the work on the music to
 * the MIDI flow control. Songs are loaded through Load_, whether a user command or the flow
 * control asks for them. User seeks go through Seek, which tells the flow control of the user's
 * move before DoSeek_ carries it out. With bound callbacks the flow control calls back into
 * LoadNextSongAttacca, so the two objects refer to each other.
 */
#include "midi_harness/HarnessMidiPlayer.h"

#include "player_core/vell_ext/Navigation.h"

#include "vell_core/CallbackDispatcher.h"

HarnessMidiPlayer::HarnessMidiPlayer(const std::string& showFolder, const vell_midi::ShowData& showData,
                                     vell_midi::MidiClock& clock, Callbacks callbacks)
    : Player(showFolder)
{
    if (callbacks == Callbacks::Bound)
        showControl_ = std::make_unique<HarnessMidiShowControl>(GetActiveSongNumberRef(), showData, GetUserControls(),
                                                                clock, [this] { return LoadNextSongAttacca(); });
    else
        showControl_ = std::make_unique<HarnessMidiShowControl>(GetActiveSongNumberRef(), showData, GetUserControls(),
                                                                clock, HarnessMidiShowControl::Unbound());
}

HarnessMidiPlayer::~HarnessMidiPlayer()
{
    notify::callbackDispatcher.RemoveCallbacksForTarget(static_cast<Player*>(this));
}

// Loads without stopping or resetting, so the player state carries over into the next song;
// NextSong adds both around it. Only the lookup is in the try: an exception from loading reaches
// the caller.
bool HarnessMidiPlayer::LoadNextSongAttacca()
{
    std::string next;
    try {
        next = GetNextSong();
    } catch (const vell_ext::EndOfShow&) {
        return false;
    }
    Load_(next);
    return true;
}

double HarnessMidiPlayer::GetElapsedSeconds()
{
    return showControl_->ConvertTickIndexToSeconds(GetTickIndex());
}

double HarnessMidiPlayer::GetTotalDurationSeconds()
{
    return showControl_->ConvertTickIndexToSeconds(showControl_->GetEndTickIndex());
}

bool HarnessMidiPlayer::GetOutputShouldRun() const
{
    return IsPlaying();
}

void HarnessMidiPlayer::LoadSong(const std::string& songNumber)
{
    Stop();
    Load_(songNumber);
    ResetPlayer();
}

// The result is the reverse of LoadNextSongAttacca's: true means the show has ended, with the
// player stopped and the active song unchanged.
bool HarnessMidiPlayer::NextSong()
{
    Stop();
    if (!LoadNextSongAttacca())
        return true;
    ResetPlayer();
    return false;
}

void HarnessMidiPlayer::Pause(bool)
{
    SetPlayerState(PlayerState::Paused);
}

void HarnessMidiPlayer::PreviousSong()
{
    Stop();
    std::string previous;
    try {
        previous = GetPreviousSong();
    } catch (const vell_ext::StartOfShow&) {
        return;
    }
    Load_(previous);
    ResetPlayer();
}

void HarnessMidiPlayer::Seek(uint32_t tick)
{
    showControl_->ResetCaesuraState(tick);
    showControl_->ReceivedSeekFromUser();
    DoSeek_(tick);
}

void HarnessMidiPlayer::SeekLeft()
{
    Seek(showControl_->GetSeekLeft());
}

void HarnessMidiPlayer::SeekRight()
{
    uint32_t tick = 0;
    try {
        tick = showControl_->GetSeekRight();
    } catch (const vell_ext::NoNextMarker&) {
        return;
    }
    Seek(tick);
}

void HarnessMidiPlayer::PrepareForExit()
{
    Stop();
}

void HarnessMidiPlayer::Shutdown()
{
    Stop();
}

void HarnessMidiPlayer::Stop()
{
    SetPlayerState(PlayerState::Stopped);
}

void HarnessMidiPlayer::StopAndReset()
{
    Stop();
    ResetPlayer();
}

void HarnessMidiPlayer::SetTimeCodeCallback(std::function<void(double, double, double)>) {}

void HarnessMidiPlayer::SetFullFrameTimeCodeCallback(std::function<void(double)>) {}

// With no output there are no buffers to fill.
void HarnessMidiPlayer::ResetPlayer()
{
    ResetPlayerNoFillBuffers();
}

void HarnessMidiPlayer::Play()
{
    SetPlayerState(PlayerState::Playing);
}

void HarnessMidiPlayer::DoSeek_(uint32_t tick)
{
    showControl_->Seek(tick);
}

// The flow control was given a reference to the active song number and its LoadSong takes no
// argument, so the number must be set first.
void HarnessMidiPlayer::Load_(const std::string& songNumber)
{
    SetActiveSongNumber(songNumber);
    showControl_->LoadSong();
}
