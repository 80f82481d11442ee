#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace cmn {
class FileVersion;
}

// The settings of one track of a song's mix: its id and name, read from and written to
// the mixer settings file by the product's subclass.
class TrackSettings {
public:
    TrackSettings() = default;
    TrackSettings(uint16_t trackId, const std::string& name);
    TrackSettings(const TrackSettings&) = default;
    TrackSettings& operator=(const TrackSettings&) = default;
    virtual ~TrackSettings() = default;

    // One track record; the file version is that of the file being read.
    virtual void LoadFromStream(std::istream& stream, cmn::FileVersion& fileVersion) = 0;
    virtual void WriteToStream(std::ostream& stream) const = 0;
    // Writes the record, reads it back and compares; MixerIoError at the first difference.
    virtual void TestSerialization() const = 0;

    uint16_t GetTrackId() const { return trackId_; }
    std::string GetTrackName() const { return name_; }

protected:
    uint16_t trackId_ = 0;
    std::string name_;
};
