/*
 * Holds one track's mixer settings and carries them through a stream as a bare sequence of fields.
 * Loading and writing must handle the same fields in the same order and width, which the self-test
 * checks by a round trip. Whether a track is vocal is not stored but worked out from its name, and
 * it decides whether a new or reset track is muted.
 */
#include "midi_app_core/TessalyTrackSettings.h"

#include "MixerFileFields.h"

#include "midi_app_core/MixerIoError.h"
#include "midi_app_core/NonVocalTrackNames.h"

#include "vell_core/FileVersion.h"

#include <sstream>
#include <stdexcept>

namespace {

// A name counts as vocal when the set lacks it, so an instrument missing from the set starts out
// muted.
bool IsVocal(const std::string& name)
{
    return nonVocalTrackNames.count(name) == 0;
}

} // namespace

TessalyTrackSettings::TessalyTrackSettings(uint16_t trackId, const std::string& name, uint8_t defaultProgramId)
    : TrackSettings(trackId, name), defaultProgramId_(defaultProgramId), vocalTrack_(IsVocal(name))
{
    muted_ = vocalTrack_;
}

TessalyTrackSettings::TessalyTrackSettings(std::istream& stream, cmn::FileVersion& fileVersion)
{
    LoadFromStream(stream, fileVersion);
}

void TessalyTrackSettings::LoadFromStream(std::istream& stream, cmn::FileVersion&)
{
    using namespace mixer_file;
    trackId_ = ReadWord(stream);
    name_ = ReadText(stream);
    volume_ = ReadByte(stream);
    pan_ = ReadByte(stream);
    programId_ = ReadSignedWord(stream);
    defaultProgramId_ = ReadByte(stream);
    muted_ = ReadFlag(stream);
    soloed_ = ReadFlag(stream);
    mutedByOtherSolo_ = ReadFlag(stream);
    // Has to follow the reading of name_; muted_ keeps its stored value and is not derived again.
    vocalTrack_ = IsVocal(name_);
}

void TessalyTrackSettings::WriteToStream(std::ostream& stream) const
{
    using namespace mixer_file;
    WriteWord(stream, trackId_);
    WriteText(stream, name_);
    WriteByte(stream, volume_);
    WriteByte(stream, pan_);
    WriteSignedWord(stream, programId_);
    WriteByte(stream, defaultProgramId_);
    WriteFlag(stream, muted_);
    WriteFlag(stream, soloed_);
    WriteFlag(stream, mutedByOtherSolo_);
}

// Throws MixerIoError at the first field that differs; vocalTrack_ needs no check, as it follows
// from the name.
void TessalyTrackSettings::TestSerialization() const
{
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    WriteToStream(stream);
    stream.seekg(0);
    stream.seekp(0);
    cmn::FileVersion version;
    const TessalyTrackSettings read(stream, version);
    const auto check = [](bool same, const char* message) {
        if (!same)
            throw MixerIoError(message);
    };
    check(read.trackId_ == trackId_, "Bad track id.");
    check(read.name_ == name_, "Bad track name.");
    check(read.volume_ == volume_, "Bad track volume.");
    check(read.pan_ == pan_, "Bad track pan.");
    check(read.programId_ == programId_, "Bad track programId.");
    check(read.defaultProgramId_ == defaultProgramId_, "Bad track defaultProgramId.");
    check(read.muted_ == muted_, "Bad track isMuted.");
    check(read.soloed_ == soloed_, "Bad track isSoloed.");
    check(read.mutedByOtherSolo_ == mutedByOtherSolo_, "Bad track isMutedByOtherSolo.");
}

// A negative programId_ means that no program is chosen; callers then get std::logic_error, not
// defaultProgramId_.
uint8_t TessalyTrackSettings::GetProgramId() const
{
    if (programId_ < 0)
        throw std::logic_error("Does not have programId. Cannot return programId.");
    return static_cast<uint8_t>(programId_);
}

void TessalyTrackSettings::ResetToDefaultSettings()
{
    volume_ = kDefaultVolume;
    pan_ = kDefaultPan;
    // From here GetProgramId throws until a program is set; defaultProgramId_ stays as it was.
    programId_ = -1;
    muted_ = vocalTrack_;
    soloed_ = false;
    mutedByOtherSolo_ = false;
}
