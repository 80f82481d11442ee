/*
 * Holds the settings of one song's tracks by track id, together with a flag for muting the vocal
 * tracks as a group. The content comes either from the show's voice tracks or from a stream
 * section, and WriteToStream and LoadFromStream must keep the same field order. trackNames_
 * repeats the names held in the settings and is filled alongside them on both ways in. There is no
 * locking here, so sharing between threads is the caller's concern.
 */
#include "midi_app_core/SongMixer.h"

#include "MixerFileFields.h"

#include "midi_app_core/MixerInvalidFileError.h"

#include "vell_core/FileVersion.h"

#include <sstream>
#include <stdexcept>

namespace {

const char* const kSectionTag = "TessalySongMixer";

} // namespace

SongMixer::SongMixer(const std::string& songNumber,
                     const kit::ptr_map<uint16_t, vell_midi::VoiceTrack>& voiceTracks)
    : songNumber_(songNumber)
{
    for (const auto& [trackId, track] : voiceTracks) {
        trackSettings_.emplace(trackId,
                               TessalyTrackSettings(trackId, track.GetTrackName(), track.GetDefaultProgramChange()));
        trackNames_[trackId] = track.GetTrackName();
    }
}

SongMixer::SongMixer(std::istream& stream)
{
    LoadFromStream(stream);
}

std::string SongMixer::GetTrackName(uint16_t trackId) const
{
    // find rather than operator[], so that asking for an unknown id throws and does not add a
    // track.
    const auto found = trackSettings_.find(trackId);
    if (found == trackSettings_.end())
        throw std::out_of_range("Song " + songNumber_ + " has no track " + std::to_string(trackId));
    return found->second.GetTrackName();
}

TessalyTrackSettings& SongMixer::GetTrackSettings(uint16_t trackId)
{
    const auto found = trackSettings_.find(trackId);
    if (found == trackSettings_.end())
        throw std::out_of_range("Song " + songNumber_ + " has no track " + std::to_string(trackId));
    return found->second;
}

void SongMixer::SetVocalTracksAreMuted(bool muted)
{
    // Overwrites the individual mute of each vocal track, while the other tracks keep theirs.
    vocalTracksAreMuted_ = muted;
    for (auto& [trackId, settings] : trackSettings_) {
        if (settings.GetIsVocalTrack())
            settings.SetIsMuted(muted);
    }
}

void SongMixer::ToggleVocalTracksAreMuted()
{
    // Flips the stored group flag, not each track: with the flag true, all vocal tracks end up
    // unmuted, even if one had been unmuted singly before.
    SetVocalTracksAreMuted(!vocalTracksAreMuted_);
}

void SongMixer::ResetToDefaultSettings()
{
    vocalTracksAreMuted_ = true;
    for (auto& [trackId, settings] : trackSettings_)
        settings.ResetToDefaultSettings();
}

void SongMixer::LoadFromStream(std::istream& stream)
{
    using namespace mixer_file;
    // The old content goes before the first read, so a load that throws leaves this object empty
    // or partly filled; it must then be discarded or loaded again.
    trackSettings_.clear();
    trackNames_.clear();
    if (ReadText(stream) != kSectionTag)
        throw MixerInvalidFileError("Found invalid SongMixer section.");
    songNumber_ = ReadText(stream);
    vocalTracksAreMuted_ = ReadFlag(stream);
    const uint16_t count = ReadWord(stream);
    cmn::FileVersion version;
    for (uint16_t i = 0; i < count; ++i) {
        const TessalyTrackSettings settings(stream, version);
        // emplace refuses an id that is already present, which exposes a duplicate in the file
        // instead of silently keeping one of the two.
        if (!trackSettings_.emplace(settings.GetTrackId(), settings).second)
            throw MixerInvalidFileError("Found two tracks with the same trackId");
        trackNames_[settings.GetTrackId()] = settings.GetTrackName();
    }
}

void SongMixer::WriteToStream(std::ostream& stream) const
{
    using namespace mixer_file;
    WriteText(stream, kSectionTag);
    WriteText(stream, songNumber_);
    WriteFlag(stream, vocalTracksAreMuted_);
    // The count precedes the tracks because LoadFromStream relies on it to know where the section
    // ends.
    WriteCount(stream, trackSettings_.size());
    for (const auto& [trackId, settings] : trackSettings_)
        settings.WriteToStream(stream);
}

void SongMixer::TestSerialization() const
{
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    WriteToStream(stream);
    stream.seekg(0);
    stream.seekp(0);
    const SongMixer read(stream);
    const auto check = [](bool same, const char* message) {
        if (!same)
            throw MixerIoError(message);
    };
    check(read.songNumber_ == songNumber_, "Bad song number.");
    check(read.vocalTracksAreMuted_ == vocalTracksAreMuted_, "Bad vocalTracksAreMuted_");
    check(read.trackSettings_.size() == trackSettings_.size(), "Bad track count.");
    // The tracks read back are compared by number only; their fields are left to each track's own
    // TestSerialization.
    for (const auto& [trackId, settings] : trackSettings_)
        settings.TestSerialization();
}
