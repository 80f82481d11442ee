/*
 * Turns incoming OSC commands into player calls or signals, after comparing the show and song
 * parts of the address with what is open. An empty part matches anything. Play is the exception to
 * dropping a foreign song: it loads that song. Where Play, Advance, Pause or a jump sets playback
 * going, RequestPlayQueudOscEvents follows the player call, so that held events are judged against
 * the song then current. The player must not be null, as the methods use it unchecked.
 */
#include "controllers/osc/VellOscCallbacks.h"

#include "player_core/Interface.h"
#include "vell_core/Editor.h"
#include "vell_core/SongLog.h"
#include "vell_osc/OscAddress.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace vell {

namespace {

constexpr float kLongestFadeSeconds = 10.0f;

// Fade times from 0 to 10 s, in milliseconds; a negative or undefined time is none.
float FadeMilliseconds(float seconds)
{
    // Written as a negated comparison so that NaN, for which every ordering test is false, ends
    // here too; seconds <= 0 would let it through.
    if (!(seconds > 0.0f))
        return 0.0f;
    // 2.5 s gives 2500, and 60 s is cut to 10 s and gives 10000.
    return std::min(seconds, kLongestFadeSeconds) * 1000.0f;
}

} // namespace

VellOscCallbacks::VellOscCallbacks(std::shared_ptr<Interface> player, const std::string& showName)
    : player_(std::move(player)), showName_(showName), oscShowName_(osc::SanitizeOscName(showName))
{
}

bool VellOscCallbacks::MatchesShow(const std::string& show) const
{
    return show.empty() || show == oscShowName_;
}

bool VellOscCallbacks::MatchesSong(const std::string& song) const
{
    // An exact text comparison: "1a" does not match a current song "1A".
    return song.empty() || song == player_->GetCurrentSongNumber();
}

bool VellOscCallbacks::Matches_(const std::string& show, const std::string& song) const
{
    return MatchesShow(show) && MatchesSong(song);
}

void VellOscCallbacks::Stop(const std::string& show, const std::string& song)
{
    if (Matches_(show, song))
        player_->Stop();
}

void VellOscCallbacks::Play(const std::string& show, const std::string& song)
{
    // Only the show is tested first, because a song that does not match is a request to load it
    // rather than a reason to drop the command.
    if (!MatchesShow(show))
        return;
    if (MatchesSong(song)) {
        // Stopped first even when the song is already running, so that Play begins from a stopped
        // player.
        player_->Stop();
        player_->Play();
        emit RequestPlayQueudOscEvents();
        return;
    }
    try {
        // Tested before anything is loaded, so an unknown number is reported while the current
        // song stays as it is.
        if (!player_->SongExists(song))
            throw std::runtime_error("Song " + song + " does not exist.");
        player_->LoadSong(player_->GetActualSongNumber(song));
        player_->Play();
        // Reached only when loading and starting both succeeded; an exception from either skips
        // it.
        emit RequestPlayQueudOscEvents();
    } catch (const std::exception& e) {
        ReportError(e.what(), "OSC was unable to load and play the specified song number");
    }
}

void VellOscCallbacks::FadeOut(const std::string& show, const std::string& song, float seconds)
{
    if (Matches_(show, song))
        emit FadeRequested(FadeMilliseconds(seconds));
}

void VellOscCallbacks::FadeTo(const std::string& show, const std::string& song, float seconds, float level,
                              bool gotoNextSong)
{
    // Only the time is limited; the level is passed on as received.
    if (Matches_(show, song))
        emit FadeToRequested(FadeMilliseconds(seconds), level, gotoNextSong);
}

void VellOscCallbacks::NextSong(const std::string& show, const std::string& song)
{
    if (Matches_(show, song))
        player_->NextSong();
}

void VellOscCallbacks::PrevSong(const std::string& show, const std::string& song)
{
    if (Matches_(show, song))
        player_->PrevSong();
}

void VellOscCallbacks::PrevMarker(const std::string& show, const std::string& song)
{
    if (Matches_(show, song))
        emit PrevMarkerRequested();
}

void VellOscCallbacks::NextMarker(const std::string& show, const std::string& song)
{
    if (Matches_(show, song))
        emit NextMarkerRequested();
}

void VellOscCallbacks::PrevBar(const std::string& show, const std::string& song)
{
    if (Matches_(show, song))
        emit PrevBarRequested();
}

void VellOscCallbacks::NextBar(const std::string& show, const std::string& song)
{
    if (Matches_(show, song))
        emit NextBarRequested();
}

void VellOscCallbacks::PlayheadForward(const std::string& show, const std::string& song, int ticks)
{
    if (Matches_(show, song))
        emit PlayheadJumpRequested(ticks);
}

// The negation of the lowest int does not fit an int: it is taken in 64 bits and clamped.
void VellOscCallbacks::PlayheadBack(const std::string& show, const std::string& song, int ticks)
{
    if (!Matches_(show, song))
        return;
    // 480 becomes -480, and a negative count moves forward: -480 becomes 480. The lowest int,
    // -2147483648, becomes 2147483648 and is clamped to 2147483647.
    const int64_t back = -static_cast<int64_t>(ticks);
    emit PlayheadJumpRequested(static_cast<int>(std::clamp<int64_t>(back, std::numeric_limits<int>::min(),
                                                                    std::numeric_limits<int>::max())));
}

void VellOscCallbacks::SetVolume(float level)
{
    player_->SetVolume(static_cast<double>(level));
}

// In decibels from the current gain; silence stays silent.
void VellOscCallbacks::ChangeVolume(const std::string& show, const std::string& song, float change)
{
    if (!Matches_(show, song))
        return;
    // A gain of 0.5 is about -6.02 dB, so a change of +6.02 brings it to about 1.0. A gain of 0
    // gives minus infinity, which a finite change leaves as it is and pow turns back into 0.
    float db = static_cast<float>(20.0 * std::log10(player_->GetVolume()));
    db = db + change;
    const auto level = static_cast<float>(std::pow(10.0, db / 20.0));
    player_->SetVolume(static_cast<double>(level));
}

void VellOscCallbacks::Advance(const std::string& show, const std::string& song)
{
    if (!Matches_(show, song))
        return;
    player_->Continue();
    emit RequestPlayQueudOscEvents();
}

void VellOscCallbacks::Pause(const std::string& show, const std::string& song)
{
    if (!Matches_(show, song))
        return;
    // One command serves as a toggle; queued events are asked for only on the way back into
    // playback.
    if (player_->GetIsPaused()) {
        player_->Continue();
        emit RequestPlayQueudOscEvents();
    } else {
        player_->Pause(false);
    }
}

// Only the loaded song's events count: an id of another song would move the playhead to
// that event's tick in this one.
void VellOscCallbacks::AdvanceEvent(const std::string& show, const std::string& song, const std::string& eventId)
{
    if (!Matches_(show, song))
        return;
    CL::Editor* editor = player_->GetChangeLogEditor();
    if (!editor)
        return;
    // Kept in a local because the iterator found below points into it.
    const CL::Editor::EventsById events = editor->GetEventsByEventId(player_->GetCurrentSongNumber());
    const auto found = events.find(eventId);
    if (found == events.end())
        return;
    const cmn::VellEvent& event = *found->second;
    const uint32_t tick = player_->GetTickIndex();
    // An end of 0 marks an event at a single tick. For a range from 960 to 1920 both ends count as
    // inside: ticks 960 and 1920 continue, while 959 and 2000 jump to 1920.
    if (event.end() != 0) {
        // A range such as a vamp: inside it, leave it.
        if (event.start() <= tick && tick <= event.end())
            player_->Continue();
        else
            JumpToTick(event.end());
        return;
    }
    // The playhead must stand exactly on the event to go on from it; for an event at 960, tick 961
    // jumps back to 960.
    if (tick == event.start()) {
        player_->Continue();
        emit RequestPlayQueudOscEvents();
    } else {
        JumpToTick(event.start());
    }
}

void VellOscCallbacks::MessageReceived()
{
    emit Notification();
}

// A tick at or past the end of the song's audio moves on to the next song, which plays
// at once only when the current one runs on into it.
void VellOscCallbacks::JumpToTick(unsigned int tick)
{
    const std::string current = player_->GetCurrentSongNumber();
    // With an audio end of 1920, tick 1919 is still a seek in this song, while 1920 moves on to
    // the next.
    if (player_->GetSongAudioEndTick(current) > tick) {
        // Playback is paused around the seek and always continued after it, so a jump also sets a
        // paused song going.
        player_->Pause(false);
        player_->Seek(tick);
        player_->Continue();
        emit RequestPlayQueudOscEvents();
        return;
    }
    // Read for the song being left, before NextSong changes the current one.
    const uint8_t attacca = player_->GetAttacca(current);
    player_->NextSong();
    // Without the attacca mark nothing is continued here, and the queued events are left waiting.
    if (attacca == CL::SongLog::kAttacca) {
        player_->Continue();
        emit RequestPlayQueudOscEvents();
    }
}

} // namespace vell
