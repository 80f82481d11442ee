#pragma once

#include "midi_app_core/TessalyTrackSettings.h"

#include "vell_core/VoiceTrack.h"

#include "kit/ptr_map.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

// The mix of one song: the settings of each voice track by track id, their names, and
// whether the song's vocal tracks are muted (they are, at first).
class SongMixer {
public:
    using TrackSettingsById = std::map<uint16_t, TessalyTrackSettings>;
    using TrackNamesById = std::map<uint16_t, std::string>;

    SongMixer() = default;
    // Default settings for every voice track of the song.
    SongMixer(const std::string& songNumber, const kit::ptr_map<uint16_t, vell_midi::VoiceTrack>& voiceTracks);
    // Reads one song section.
    explicit SongMixer(std::istream& stream);
    SongMixer(const SongMixer&) = default;
    SongMixer(SongMixer&&) = default;
    SongMixer& operator=(const SongMixer&) = default;
    SongMixer& operator=(SongMixer&&) = default;

    std::string GetSongNumber() const { return songNumber_; }
    bool GetHasTrackId(uint16_t trackId) const { return trackSettings_.count(trackId) != 0; }
    // std::out_of_range for a track the song does not have.
    std::string GetTrackName(uint16_t trackId) const;
    TessalyTrackSettings& GetTrackSettings(uint16_t trackId);
    TrackSettingsById& GetTrackSettingsByTrackId() { return trackSettings_; }
    const TrackNamesById& GetTrackNamesByTrackId() const { return trackNames_; }

    bool GetVocalTracksAreMuted() const { return vocalTracksAreMuted_; }
    // Sets the muted flag of every vocal track; the other tracks keep theirs.
    void SetVocalTracksAreMuted(bool muted);
    void ToggleVocalTracksAreMuted();
    // Vocal tracks muted again and every track at its defaults.
    void ResetToDefaultSettings();

    // MixerInvalidFileError for a wrong section tag or a track id twice.
    void LoadFromStream(std::istream& stream);
    // std::length_error for a text of 256 bytes or more; MixerIoError for more tracks
    // than the file can count.
    void WriteToStream(std::ostream& stream) const;
    // Writes the section, reads it back and compares; MixerIoError at the first difference.
    void TestSerialization() const;

private:
    std::string songNumber_;
    TrackSettingsById trackSettings_;
    TrackNamesById trackNames_;
    bool vocalTracksAreMuted_ = true;
};
