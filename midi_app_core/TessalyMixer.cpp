/*
 * Keeps the track settings of all songs and brings those of the active song to the MIDI player.
 * Setters change the stored settings under the mixer lock, and those that reach the player call it
 * only after releasing the lock, using copies or values taken before. A loaded song sends all its
 * tracks the same way. Reports of the current programs arrive by callback, are passed to the GUI
 * and kept in reportedPrograms_, where they stand in for tracks without a program of their own.
 * The settings are loaded on construction and saved on destruction.
 */
#include "midi_app_core/TessalyMixer.h"

#include "midi_app_core/MidiPlayer.h"
#include "midi_app_core/MixerIoError.h"

#include "player_core/ActiveSongNumber.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/GuiDispatcher.h"
#include "vell_core/ShowData.h"
#include "vell_core/VellLogException.h"

#include <exception>
#include <mutex>
#include <stdexcept>

using Lock = std::lock_guard<kit::RecursiveMutex>;

TessalyMixer::TessalyMixer(ActiveSongNumber& activeSongNumber, const vell_midi::ShowData& showData,
                           MidiPlayer& player)
    : activeSongNumber_(activeSongNumber), player_(player)
{
    bool loaded = true;
    try {
        LoadFromFile();
    } catch (const MixerIoError&) {
        loaded = false;
    }
    // One mismatch anywhere discards the saved settings of every song, not just of the song
    // concerned, and all are rebuilt from the show data.
    if (!loaded || !ShowDataMatchesMixerData(showData)) {
        Lock lock(GetMixerLock());
        // A load that failed midway may have left some songs behind, and emplace would keep those
        // instead of the new ones.
        songs_.clear();
        for (const auto& [songNumber, song] : showData.GetSongs())
            songs_.emplace(songNumber, SongMixer(songNumber, song.GetVoiceData()));
    }
    // The cast registers this callback under the same Mixer pointer that the base class uses, so
    // that RemoveCallbacks_ removes both; the address of the derived object need not be equal to
    // it.
    notify::callbackDispatcher.AddCallback(static_cast<Mixer*>(this), notify::names::currentProgramIds,
                                           [this](void* payload) {
                                               OnReportCurrentProgramIds(
                                                   *static_cast<const std::map<uint16_t, uint8_t>*>(payload));
                                           });
}

// A callback in flight uses the members about to go; a save that fails, for whatever
// reason, must not end the process.
TessalyMixer::~TessalyMixer()
{
    RemoveCallbacks_();
    try {
        SaveToFileUnlessSaved();
    } catch (const std::exception& e) {
        VellLogException(e.what(), __FILE__, __LINE__);
    } catch (...) {
        VellLogException("Unknown exception while saving the mixer settings.", __FILE__, __LINE__);
    }
}

void TessalyMixer::Save()
{
    SaveChanges();
}

// Takes no lock itself: callers hold the mixer lock for as long as they use the returned
// reference. An active song without settings raises std::out_of_range, which passes through the
// getters and setters built on this.
SongMixer& TessalyMixer::GetActiveSongMixer()
{
    const std::string songNumber = activeSongNumber_.Get();
    const auto found = songs_.find(songNumber);
    if (found == songs_.end())
        throw std::out_of_range("No mixer settings for song \"" + songNumber + "\"");
    return found->second;
}

TessalyTrackSettings& TessalyMixer::GetActiveTrack_(uint16_t trackId)
{
    return GetActiveSongMixer().GetTrackSettings(trackId);
}

// Compares in both directions. The first pass finds songs or tracks that the mixer lacks, and
// changed names or default programs; the second finds leftovers in the mixer. With tracks 1 and 2
// in the show and 1, 2 and 3 in the mixer, the first pass succeeds and only the second returns
// false.
bool TessalyMixer::ShowDataMatchesMixerData(const vell_midi::ShowData& showData)
{
    Lock lock(GetMixerLock());
    for (const auto& [songNumber, song] : showData.GetSongs()) {
        const auto found = songs_.find(songNumber);
        if (found == songs_.end())
            return false;
        SongMixer& mixer = found->second;
        for (const auto& [trackId, track] : song.GetVoiceData()) {
            if (!mixer.GetHasTrackId(trackId))
                return false;
            const TessalyTrackSettings& settings = mixer.GetTrackSettings(trackId);
            if (settings.GetTrackName() != track.GetTrackName() ||
                settings.GetDefaultProgramId() != track.GetDefaultProgramChange())
                return false;
        }
    }
    for (auto& [songNumber, mixer] : songs_) {
        const auto song = showData.GetSongs().find(songNumber);
        if (song == showData.GetSongs().end())
            return false;
        const auto& voices = (*song).second.GetVoiceData();
        for (const auto& [trackId, settings] : mixer.GetTrackSettingsByTrackId()) {
            if (voices.count(trackId) != 1)
                return false;
        }
    }
    return true;
}

void TessalyMixer::OnSongLoaded()
{
    {
        Lock lock(GetMixerLock());
        // Called for its exception alone: a song without settings stops here, before the reported
        // programs are dropped.
        GetActiveSongMixer();
        // These belong to the song before; the same track ids may mean other tracks in the new
        // one.
        reportedPrograms_.clear();
    }
    SendMixerDataToPlayer_();
}

void TessalyMixer::SendMixerDataToPlayer_()
{
    // A copy, so that the player is called without the mixer lock and later changes to the
    // settings cannot disturb the loop.
    SongMixer::TrackSettingsById tracks;
    {
        Lock lock(GetMixerLock());
        tracks = GetActiveSongMixer().GetTrackSettingsByTrackId();
    }
    std::map<uint16_t, bool> muted;
    std::map<uint16_t, uint8_t> volumes;
    std::map<uint16_t, uint8_t> pans;
    std::map<uint16_t, uint8_t> programs;
    for (const auto& [trackId, settings] : tracks) {
        // Each track gets a mute entry, but only audible ones get levels. With track 1 audible and
        // track 2 muted, muted holds {1: false, 2: true} while volumes and pans hold track 1
        // alone.
        muted[trackId] = settings.GetIsMutedByMuteOrSolo();
        if (settings.GetIsMutedByMuteOrSolo())
            continue;
        volumes[trackId] = settings.GetVolume();
        pans[trackId] = settings.GetPan();
        // Without a program of its own the track is left out, so the player is not told to change
        // it.
        if (settings.GetHasProgramId())
            programs[trackId] = settings.GetProgramId();
    }
    player_.SetAllTracksVolume(volumes);
    player_.SetAllTracksPan(pans);
    player_.SetAllTracksProgramId(programs);
    player_.SetMutedTracks(muted);
}

// Sends the mute state first and the rest only for an audible track. On unmuting, this also
// delivers the values that SetAudibleValue_ stored but held back while the track was silent.
void TessalyMixer::SendTrackDataToPlayer_(const TessalyTrackSettings& settings)
{
    const uint16_t trackId = settings.GetTrackId();
    player_.SetTrackIsMuted(trackId, settings.GetIsMutedByMuteOrSolo());
    if (settings.GetIsMutedByMuteOrSolo())
        return;
    player_.SetTrackVolume(trackId, settings.GetVolume());
    player_.SetTrackPan(trackId, settings.GetPan());
    if (settings.GetHasProgramId())
        player_.SetTrackProgramId(trackId, settings.GetProgramId());
}

// Always stores the value but sends it only if the track can be heard. Audibility is read under
// the same lock as the store, and send runs after the release. A volume set on a muted track thus
// waits in the settings until SendTrackDataToPlayer_ sends it.
template <typename Store, typename Send>
void TessalyMixer::SetAudibleValue_(uint16_t trackId, Store store, Send send)
{
    bool audible = false;
    {
        Lock lock(GetMixerLock());
        TessalyTrackSettings& settings = GetActiveTrack_(trackId);
        store(settings);
        audible = !settings.GetIsMutedByMuteOrSolo();
    }
    if (audible)
        send();
}

void TessalyMixer::SetTrackVolume(uint16_t trackId, uint8_t volume)
{
    SetAudibleValue_(
        trackId, [&](TessalyTrackSettings& settings) { settings.SetVolume(volume); },
        [&] { player_.SetTrackVolume(trackId, volume); });
}

void TessalyMixer::SetTrackPan(uint16_t trackId, uint8_t pan)
{
    SetAudibleValue_(
        trackId, [&](TessalyTrackSettings& settings) { settings.SetPan(pan); },
        [&] { player_.SetTrackPan(trackId, pan); });
}

void TessalyMixer::SetTrackProgramId(uint16_t trackId, uint8_t programId)
{
    SetAudibleValue_(
        trackId, [&](TessalyTrackSettings& settings) { settings.SetProgramId(programId); },
        [&] { player_.SetTrackProgramId(trackId, programId); });
}

void TessalyMixer::SetTrackIsMuted(uint16_t trackId, bool muted)
{
    TessalyTrackSettings copy;
    {
        Lock lock(GetMixerLock());
        TessalyTrackSettings& settings = GetActiveTrack_(trackId);
        settings.SetIsMuted(muted);
        // The reference may not be used once the lock is gone, so the sending works on a copy.
        copy = settings;
    }
    SendTrackDataToPlayer_(copy);
}

// Stores the flag and sends nothing to the player. The other tracks are not touched either; their
// silence is set track by track through SetTrackIsMutedByOtherSolo.
void TessalyMixer::SetTrackIsSoloed(uint16_t trackId, bool soloed)
{
    Lock lock(GetMixerLock());
    GetActiveTrack_(trackId).SetIsSoloed(soloed);
}

void TessalyMixer::SetTrackIsMutedByOtherSolo(uint16_t trackId, bool muted)
{
    TessalyTrackSettings copy;
    {
        Lock lock(GetMixerLock());
        TessalyTrackSettings& settings = GetActiveTrack_(trackId);
        settings.SetIsMutedByOtherSolo(muted);
        copy = settings;
    }
    SendTrackDataToPlayer_(copy);
}

void TessalyMixer::SetVocalTracksAreMuted(bool muted)
{
    {
        Lock lock(GetMixerLock());
        GetActiveSongMixer().SetVocalTracksAreMuted(muted);
    }
    // The group mute can change several tracks at once, so the whole song is sent again instead of
    // single tracks.
    SendMixerDataToPlayer_();
}

void TessalyMixer::ToggleVocalTracksAreMuted()
{
    {
        Lock lock(GetMixerLock());
        GetActiveSongMixer().ToggleVocalTracksAreMuted();
    }
    SendMixerDataToPlayer_();
}

void TessalyMixer::ResetToDefaultSettings()
{
    {
        Lock lock(GetMixerLock());
        GetActiveSongMixer().ResetToDefaultSettings();
    }
    SendMixerDataToPlayer_();
}

uint8_t TessalyMixer::GetTrackVolume(uint16_t trackId)
{
    Lock lock(GetMixerLock());
    return GetActiveTrack_(trackId).GetVolume();
}

uint8_t TessalyMixer::GetTrackPan(uint16_t trackId)
{
    Lock lock(GetMixerLock());
    return GetActiveTrack_(trackId).GetPan();
}

// A program set on the track wins, then the last reported one, then the default. With none set, a
// default of 0 and a report of 40, the result is 40; before any report it is 0.
uint8_t TessalyMixer::GetTrackProgramId(uint16_t trackId)
{
    Lock lock(GetMixerLock());
    const TessalyTrackSettings& settings = GetActiveTrack_(trackId);
    if (settings.GetHasProgramId())
        return settings.GetProgramId();
    const auto reported = reportedPrograms_.find(trackId);
    return reported == reportedPrograms_.end() ? settings.GetDefaultProgramId() : reported->second;
}

uint8_t TessalyMixer::GetTrackDefaultProgramId(uint16_t trackId)
{
    Lock lock(GetMixerLock());
    return GetActiveTrack_(trackId).GetDefaultProgramId();
}

bool TessalyMixer::GetTrackHasProgramId(uint16_t trackId)
{
    Lock lock(GetMixerLock());
    return GetActiveTrack_(trackId).GetHasProgramId();
}

// Gives the track's own mute only. The player goes by GetIsMutedByMuteOrSolo, so false here does
// not mean that the track is audible.
bool TessalyMixer::GetTrackIsMuted(uint16_t trackId)
{
    Lock lock(GetMixerLock());
    return GetActiveTrack_(trackId).GetIsMuted();
}

bool TessalyMixer::GetTrackIsSoloed(uint16_t trackId)
{
    Lock lock(GetMixerLock());
    return GetActiveTrack_(trackId).GetIsSoloed();
}

bool TessalyMixer::GetTrackIsMutedByOtherSolo(uint16_t trackId)
{
    Lock lock(GetMixerLock());
    return GetActiveTrack_(trackId).GetIsMutedByOtherSolo();
}

bool TessalyMixer::GetTrackIsVocalTrack(uint16_t trackId)
{
    Lock lock(GetMixerLock());
    return GetActiveTrack_(trackId).GetIsVocalTrack();
}

bool TessalyMixer::GetVocalTracksAreMuted()
{
    Lock lock(GetMixerLock());
    return GetActiveSongMixer().GetVocalTracksAreMuted();
}

std::string TessalyMixer::GetTrackName(uint16_t trackId)
{
    Lock lock(GetMixerLock());
    return GetActiveSongMixer().GetTrackName(trackId);
}

// Returned by value, so the names are copied under the lock and stay valid for the caller after
// it.
TessalyMixer::TrackNamesById TessalyMixer::GetTrackNamesByTrackId()
{
    Lock lock(GetMixerLock());
    return GetActiveSongMixer().GetTrackNamesByTrackId();
}

// A report may cover only some tracks; the others keep the program reported earlier.
void TessalyMixer::OnReportCurrentProgramIds(const std::map<uint16_t, uint8_t>& programs)
{
    Lock lock(GetMixerLock());
    SongMixer& song = GetActiveSongMixer();
    for (const auto& [trackId, program] : programs) {
        // A report may name tracks that the active song does not have, and GetTrackSettings would
        // throw for them and lose the rest of the report.
        if (!song.GetHasTrackId(trackId))
            continue;
        // A track with its own program keeps its display; the report is still stored below for
        // later use.
        if (!song.GetTrackSettings(trackId).GetHasProgramId())
            notify::guiDispatcher.SendProgramChange(trackId, program);
        reportedPrograms_[trackId] = program;
    }
}

// Repeats the stored reports to the GUI without asking the player. After OnSongLoaded has emptied
// them, nothing is sent until the next report arrives.
void TessalyMixer::NotifyGuiProgramIds()
{
    Lock lock(GetMixerLock());
    SongMixer& song = GetActiveSongMixer();
    for (const auto& [trackId, program] : reportedPrograms_) {
        // The active song number is read afresh and may have moved on before OnSongLoaded clears
        // the reports, so an entry can belong to another song.
        if (song.GetHasTrackId(trackId))
            notify::guiDispatcher.SendProgramChange(trackId, program);
    }
}
