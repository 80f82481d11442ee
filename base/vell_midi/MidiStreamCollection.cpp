/*
 * Builds a MidiStream for a song number on first request and returns the same one afterwards, with
 * one set of muted tracks shared by all streams.
 */
#include "vell_midi/MidiStreamCollection.h"

#include "vell_core/ShowData.h"

namespace vell_midi {

MidiStreamCollection::MidiStreamCollection(const ShowData& showData) : showData_(showData) {}

MidiStream& MidiStreamCollection::GetMidiStream(const std::string& songNumber)
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::unique_ptr<MidiStream>& stream = streams_[songNumber];
    if (!stream) {
        try {
            stream = std::make_unique<MidiStream>(showData_.GetSongData(songNumber), mutedTracks_);
        } catch (...) {
            // The lookup has already inserted an empty entry. Removing it leaves no trace of the
            // failed song, and the next request tries again.
            streams_.erase(songNumber);
            throw;
        }
    }
    return *stream;
}

void MidiStreamCollection::SetMutedTracks(const std::map<uint16_t, bool>& muted)
{
    mutedTracks_.Replace(muted);
}

void MidiStreamCollection::MuteTrack(uint16_t track)
{
    mutedTracks_.Mute(track);
}

void MidiStreamCollection::UnmuteTrack(uint16_t track)
{
    mutedTracks_.Unmute(track);
}

} // namespace vell_midi
