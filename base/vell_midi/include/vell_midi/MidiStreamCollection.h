#pragma once

#include "vell_midi/MidiStream.h"
#include "vell_midi/MutedTracks.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vell_midi {

class ShowData;

// The MIDI stream of every song of a show, each built when it is first asked for and
// kept until the collection goes, and the muted tracks that all of them share.
class MidiStreamCollection {
public:
    explicit MidiStreamCollection(const ShowData& showData);
    MidiStreamCollection(const MidiStreamCollection&) = delete;
    MidiStreamCollection& operator=(const MidiStreamCollection&) = delete;

    // An unknown song throws std::out_of_range.
    MidiStream& GetMidiStream(const std::string& songNumber);

    // The tracks mapped to true become the muted ones.
    void SetMutedTracks(const std::map<uint16_t, bool>& muted);
    void MuteTrack(uint16_t track);
    void UnmuteTrack(uint16_t track);

private:
    const ShowData& showData_;
    MutedTracks mutedTracks_;
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<MidiStream>> streams_;
};

} // namespace vell_midi
