/*
 * Steers playback for the user interface and answers questions about the player's state and the
 * songs. Transport calls go to the Player, song data come from showData_ and page positions from
 * pages_. Pausing and changing songs also involve the GUI feed, which may not be installed, and
 * the GUI dispatcher, which is told of a stop before a song is replaced. The current song is the
 * player's active song number.
 */
#include "player_core/Interface.h"

#include "player_core/Player.h"
#include "player_core/ShowControl.h"
#include "player_core/gui/GuiUpdateInstance.h"

#include "vell_core/ActiveChangeLogExclusive.h"
#include "vell_core/ActiveChangeLogShared.h"
#include "vell_core/Editor.h"
#include "vell_core/GuiDispatcher.h"
#include "vell_core/ShowData.h"

#include <iostream>
#include <stdexcept>

namespace {

const TL::Timeline& TimelineOf(const vell_midi::ShowData& showData, const std::string& songNumber)
{
    return showData.GetSongData(songNumber).GetTimeline();
}

// Does nothing while no feed is installed, so the callers need not check.
void PauseFeed()
{
    if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
        feed->Pause();
}

} // namespace

void Interface::Play()
{
    GetPlayer().Play();
}

// While a caesura is pending, this cancels the caesura instead of pausing, the flag is ignored and
// the feed keeps running. In the Faded state, or without a caesura, the player pauses and then the
// feed.
void Interface::Pause(bool flag)
{
    Player& player = GetPlayer();
    if (player.HasPendingCaesura() && player.GetPlayerState() != PlayerState::Faded) {
        player.UserCancelCaesura();
        return;
    }
    player.Pause(flag);
    PauseFeed();
}

void Interface::Continue()
{
    GetPlayer().Continue();
}

void Interface::FlowControlExit()
{
    GetPlayer().FlowControlExit();
}

void Interface::Stop()
{
    GetPlayer().UserRequestedStop();
}

void Interface::Seek(uint32_t tick)
{
    GetPlayer().Seek(tick);
}

void Interface::SeekLeft()
{
    GetPlayer().SeekLeft();
}

void Interface::SeekRight()
{
    GetPlayer().SeekRight();
}

// Returns false for an unknown bar and leaves the playhead where it is. The seek stands outside
// the try block, so a std::out_of_range from Seek is not mistaken for an unknown bar.
bool Interface::SeekToBar(const std::string& bar)
{
    uint32_t tick = 0;
    try {
        tick = editor_->GetBarTickIndex(GetCurrentSongNumber(), bar);
    } catch (const std::out_of_range&) {
        return false;
    }
    Seek(tick);
    return true;
}

void Interface::SeekToNextMeasure()
{
    GetPlayer().SeekToNextMeasure();
}

void Interface::SeekToPreviousMeasure()
{
    GetPlayer().SeekToPreviousMeasure();
}

void Interface::NextSong()
{
    GetPlayer().NextSong();
}

void Interface::PrevSong()
{
    GetPlayer().PreviousSong();
}

void Interface::LoadSong(const std::string& songNumber)
{
    Player& player = GetPlayer();
    // Read before anything changes: both the feed's pause and the stop message depend on the state
    // the old song is in. The new song is loaded last, so the message cannot arrive after it and
    // concern the wrong song.
    const bool running = player.GetOutputShouldRun();
    if (running)
        PauseFeed();
    // Held at a caesura the output has stopped, but the window still shows a pause that
    // the new song does not have.
    if (running || player.GetPlayerState() == PlayerState::Paused)
        notify::guiDispatcher.SendPlaybackStopped();
    player.LoadSong(songNumber);
}

void Interface::LoadSongAtTime(const std::string& songNumber, uint32_t tick)
{
    // Read before the load, because the old song's state decides whether the new one plays on. If
    // the player was not playing, the new song is only placed at the tick.
    const bool wasPlaying = GetPlayer().IsPlaying();
    LoadSong(songNumber);
    GetPlayer().Seek(tick);
    if (wasPlaying)
        Play();
}

void Interface::Fade(std::function<void()> onDone, float seconds)
{
    GetPlayer().Fade(std::move(onDone), seconds);
}

void Interface::FadeTo(std::function<void()> onDone, float seconds, float level)
{
    GetPlayer().FadeTo(std::move(onDone), seconds, level);
}

void Interface::CancelFade()
{
    GetPlayer().CancelFade(true);
}

void Interface::SetTempoScale(double scale)
{
    GetPlayer().SetTempoScale(scale);
}

void Interface::SetTransposition(int halfSteps)
{
    GetPlayer().SetTransposition(halfSteps);
}

void Interface::UpdateOnce()
{
    if (gui::GuiUpdate* feed = gui::GetGuiUpdateIfInstalled())
        feed->UpdateAll();
}

// The number is the PlayerState value itself, so reordering that enum changes what callers
// receive.
uint8_t Interface::GetState()
{
    return static_cast<uint8_t>(GetPlayer().GetPlayerState());
}

// Tests for one state only: a paused or faded player is not playing here.
bool Interface::GetIsPlaying()
{
    return GetPlayer().GetPlayerState() == PlayerState::Playing;
}

bool Interface::GetIsPaused()
{
    return GetPlayer().GetPlayerState() == PlayerState::Paused;
}

bool Interface::GetIsFaded()
{
    return GetPlayer().GetPlayerState() == PlayerState::Faded;
}

bool Interface::GetIsStopped()
{
    return GetPlayer().GetPlayerState() == PlayerState::Stopped;
}

bool Interface::IsStopped()
{
    return GetIsStopped();
}

double Interface::GetElapsedTime()
{
    return GetPlayer().GetElapsedSeconds();
}

// The feed's tick; the flow control's while no feed is installed.
std::optional<uint32_t> Interface::GetOpenVampStart()
{
    return GetPlayer().GetShowControl().GetOpenVampStart();
}

bool Interface::GetIsInFermata()
{
    return GetPlayer().GetShowControl().GetFermata();
}

uint32_t Interface::GetTickIndex()
{
    return GetPlayer().GetTickIndex();
}

uint32_t Interface::GetMinStartTickIndex()
{
    return GetPlayer().GetMinStartTickIndex();
}

// Returns a copy, so the caller's value does not follow a later change of song.
std::string Interface::GetCurrentSongNumber()
{
    return GetPlayer().GetActiveSongNumberRef().Get();
}

bool Interface::SongExists(const std::string& songNumber)
{
    return showData_->SongExists(songNumber);
}

std::string Interface::GetActualSongNumber(const std::string& songNumber)
{
    return showData_->GetActualSongNumber(songNumber);
}

// The length is the end tick, so it counts ticks and not seconds.
uint32_t Interface::GetSongLength(const std::string& songNumber)
{
    return TimelineOf(*showData_, songNumber).GetEndTickIndex();
}

uint32_t Interface::GetSongStartTickIndex(const std::string& songNumber)
{
    return showData_->GetSongData(songNumber).GetSongStartTickIndex();
}

uint32_t Interface::GetSongAudioStartTick(const std::string& songNumber)
{
    return TimelineOf(*showData_, songNumber).GetAudioStartTickIndex();
}

uint32_t Interface::GetSongAudioEndTick(const std::string& songNumber)
{
    return TimelineOf(*showData_, songNumber).GetAudioEndTickIndex();
}

uint8_t Interface::GetAttacca(const std::string& songNumber)
{
    CL::ActiveChangeLogShared access;
    return access.Get().GetSongLog(songNumber).GetAttacca();
}

// The log is changed under the exclusive guard, and the player is told after the block has
// released it, so player code that needs the log can lock it.
void Interface::SetAttacca(const std::string& songNumber, uint8_t state)
{
    {
        CL::ActiveChangeLogExclusive access;
        access.Get().GetSongLog(songNumber).SetAttacca(state);
    }
    GetPlayer().SetAttaccaState(songNumber, state);
}

std::pair<std::string, uint32_t> Interface::LookupPage(uint32_t page)
{
    // For an unknown page find leaves pages_ as it is, where operator[] would add an empty entry.
    const auto found = pages_.find(page);
    if (found == pages_.end())
        throw std::out_of_range("invalid map<K, T> key");
    return found->second;
}

void Interface::PrintTimeline(const std::string& songNumber)
{
    TimelineOf(*showData_, songNumber).WriteStringDetailed(std::cout, 0);
}
