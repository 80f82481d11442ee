#pragma once

#include "midi_app_core/TrackSettings.h"

#include <cstdint>
#include <iosfwd>
#include <string>

// The mix of one track of a song: volume, pan, its own program (or none, when the
// song's MIDI data decides), mute, solo and muted by another track's solo. A track
// whose name is not in nonVocalTrackNames is vocal, and vocal tracks start muted.
class TessalyTrackSettings : public TrackSettings {
public:
    static constexpr uint8_t kDefaultVolume = 90;
    static constexpr uint8_t kDefaultPan = 64;

    // Track id 0 and an empty name; the other fields are assigned before use.
    TessalyTrackSettings() = default;
    TessalyTrackSettings(uint16_t trackId, const std::string& name, uint8_t defaultProgramId);
    // Reads one track record.
    TessalyTrackSettings(std::istream& stream, cmn::FileVersion& fileVersion);
    TessalyTrackSettings(const TessalyTrackSettings&) = default;
    TessalyTrackSettings& operator=(const TessalyTrackSettings&) = default;

    // The file version is not used: the record has one layout.
    void LoadFromStream(std::istream& stream, cmn::FileVersion& fileVersion) override;
    void WriteToStream(std::ostream& stream) const override;
    void TestSerialization() const override;

    uint8_t GetVolume() const { return volume_; }
    uint8_t GetPan() const { return pan_; }
    // std::logic_error when the track has no program of its own.
    uint8_t GetProgramId() const;
    bool GetHasProgramId() const { return programId_ >= 0; }
    uint8_t GetDefaultProgramId() const { return defaultProgramId_; }
    bool GetIsMuted() const { return muted_; }
    bool GetIsSoloed() const { return soloed_; }
    bool GetIsMutedByOtherSolo() const { return mutedByOtherSolo_; }
    bool GetIsVocalTrack() const { return vocalTrack_; }
    // Silent: muted, or muted by another track's solo.
    bool GetIsMutedByMuteOrSolo() const { return muted_ || mutedByOtherSolo_; }

    void SetVolume(uint8_t volume) { volume_ = volume; }
    void SetPan(uint8_t pan) { pan_ = pan; }
    void SetProgramId(uint8_t programId) { programId_ = programId; }
    void SetNoProgramId() { programId_ = -1; }
    void SetIsMuted(bool muted) { muted_ = muted; }
    void SetIsSoloed(bool soloed) { soloed_ = soloed; }
    void SetIsMutedByOtherSolo(bool muted) { mutedByOtherSolo_ = muted; }
    // Volume, pan and program back to their defaults, no solo, and muted when vocal.
    void ResetToDefaultSettings();

private:
    uint8_t volume_ = kDefaultVolume;
    uint8_t pan_ = kDefaultPan;
    int16_t programId_ = -1;
    uint8_t defaultProgramId_ = 0;
    bool muted_ = false;
    bool soloed_ = false;
    bool mutedByOtherSolo_ = false;
    bool vocalTrack_ = true;
};
