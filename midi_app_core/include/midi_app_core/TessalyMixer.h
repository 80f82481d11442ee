#pragma once

#include "midi_app_core/Mixer.h"
#include "midi_app_core/SongMixer.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

class ActiveSongNumber;
class MidiPlayer;
class TessalyTrackSettings;

namespace vell_midi {
class ShowData;
}

// The mix of every song of a MIDI show, by song number in plain byte order. It comes
// from the show's "mixersettings" file when that fits the show data, else every song
// starts at the defaults; it is saved when the show closes (Save) and when the mixer
// goes.
//
// Every operation acts on the song that the player has loaded; a track the song does
// not have, or a song the mixer does not hold, throws std::out_of_range before anything
// changes. The mix reaches the player when a song is loaded and when a setting of an
// audible track changes; a silent track keeps its changes until it becomes audible.
// The mixer's lock is released before every call into the player.
class TessalyMixer : public Mixer {
public:
    using Songs = std::map<std::string, SongMixer>;
    using TrackNamesById = SongMixer::TrackNamesById;

    TessalyMixer(ActiveSongNumber& activeSongNumber, const vell_midi::ShowData& showData, MidiPlayer& player);
    // Saves a mix changed since the last Save, or never saved, where the show folder does
    // not hold it already; a failed save is logged and the old file stays.
    ~TessalyMixer() override;

    // Writes the file now, unless the show folder holds this mix already (see
    // SaveChanges). MixerIoError naming the file and the reason when it cannot be
    // written; the old file then stays as it was.
    void Save();

    void SetTrackVolume(uint16_t trackId, uint8_t volume);
    void SetTrackPan(uint16_t trackId, uint8_t pan);
    void SetTrackProgramId(uint16_t trackId, uint8_t programId);
    // Muting or unmuting either way sends the track's state; an audible track then
    // gets its stored volume, pan and program.
    void SetTrackIsMuted(uint16_t trackId, bool muted);
    // Sends nothing: the caller silences the other tracks with SetTrackIsMutedByOtherSolo.
    void SetTrackIsSoloed(uint16_t trackId, bool soloed);
    void SetTrackIsMutedByOtherSolo(uint16_t trackId, bool muted);
    void SetVocalTracksAreMuted(bool muted);
    void ToggleVocalTracksAreMuted();
    void ResetToDefaultSettings() override;

    uint8_t GetTrackVolume(uint16_t trackId);
    uint8_t GetTrackPan(uint16_t trackId);
    // The track's own program, else the one the MIDI library last reported, else its
    // default program.
    uint8_t GetTrackProgramId(uint16_t trackId);
    uint8_t GetTrackDefaultProgramId(uint16_t trackId);
    bool GetTrackHasProgramId(uint16_t trackId);
    bool GetTrackIsMuted(uint16_t trackId);
    bool GetTrackIsSoloed(uint16_t trackId);
    bool GetTrackIsMutedByOtherSolo(uint16_t trackId);
    bool GetTrackIsVocalTrack(uint16_t trackId);
    bool GetVocalTracksAreMuted();
    std::string GetTrackName(uint16_t trackId);
    TrackNamesById GetTrackNamesByTrackId();

    // Sends the reported programs of the loaded song's tracks to the GUI.
    void NotifyGuiProgramIds();
    // Round-trips every song through memory; MixerIoError at the first difference.
    void TestSerialization();

protected:
    void SendMixerDataToPlayer_();
    void SendTrackDataToPlayer_(const TessalyTrackSettings& settings);
    // Clears the reported programs and sends the loaded song's mix.
    void OnSongLoaded() override;
    // MixerInvalidFileError "Not a valid mixer settings file." for a wrong file tag,
    // "Found two SongMixers with the same songNumber" for a song twice.
    void LoadFromStream(std::istream& stream) override;
    void WriteToStream(std::ostream& stream) override;

private:
    SongMixer& GetActiveSongMixer();
    // The track's settings in the loaded song, under the mixer's lock.
    TessalyTrackSettings& GetActiveTrack_(uint16_t trackId);
    // Every song and track of the show data with the same names and default programs,
    // and nothing else.
    bool ShowDataMatchesMixerData(const vell_midi::ShowData& showData);
    void OnReportCurrentProgramIds(const std::map<uint16_t, uint8_t>& programs);
    // Sends the value when the track is audible.
    template <typename Store, typename Send>
    void SetAudibleValue_(uint16_t trackId, Store store, Send send);

    Songs songs_;
    std::map<uint16_t, uint8_t> reportedPrograms_;
    ActiveSongNumber& activeSongNumber_;
    MidiPlayer& player_;
};
