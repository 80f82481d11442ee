#pragma once

#include "vell_core/SongData.h"
#include "kit/NumericStringCompare.h"
#include "kit/ptr_map.h"

#include <string>

namespace vell_midi {

// A show's ".showdata" file with the Standard MIDI Files of its songs, read and
// checked whole.
class ShowData {
public:
    using Songs = kit::ptr_map<std::string, SongData, kit::NumericStringCompare>;

    // A file that cannot be read or holds a wrong value throws std::runtime_error
    // "<file name>: <member>: <problem>" (one line).
    explicit ShowData(const std::string& path);
    virtual ~ShowData() = default;

    const std::string& GetShowName() const { return showName_; }
    // In kit::NumericStringCompare order of their numbers.
    const Songs& GetSongs() const { return songs_; }

    // Exact match; else std::out_of_range "No song <n> in the show data".
    const SongData& GetSongData(const std::string& songNumber) const;
    // Song numbers are unique ignoring ASCII case, and these two ignore it.
    bool SongExists(const std::string& songNumber) const;
    // The stored spelling; std::out_of_range when there is none.
    std::string GetActualSongNumber(const std::string& songNumber) const;

private:
    std::string showName_;
    Songs songs_;
};

} // namespace vell_midi
