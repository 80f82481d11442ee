/*
 * Saves and restores the mixer settings of all songs as one stream: a tag text, a song count, then
 * the songs, each reading and writing itself. The layout is positional, so reader and writer must
 * change together. The methods work on the shared song map under the mixer lock.
 */
#include "midi_app_core/TessalyMixer.h"

#include "MixerFileFields.h"

#include "midi_app_core/MixerInvalidFileError.h"

#include <mutex>

namespace {

const char* const kFileTag = "TessalyMixerSettings";

} // namespace

void TessalyMixer::LoadFromStream(std::istream& stream)
{
    using namespace mixer_file;
    std::lock_guard<kit::RecursiveMutex> lock(GetMixerLock());
    if (ReadText(stream) != kFileTag)
        throw MixerInvalidFileError("Not a valid mixer settings file.");
    songs_.clear();
    const uint16_t count = ReadWord(stream);
    for (uint16_t i = 0; i < count; ++i) {
        SongMixer song(stream);
        // Copied out first, because the call that uses the key also moves the song away.
        const std::string songNumber = song.GetSongNumber();
        if (!songs_.emplace(songNumber, std::move(song)).second)
            throw MixerInvalidFileError("Found two SongMixers with the same songNumber");
    }
}

void TessalyMixer::WriteToStream(std::ostream& stream)
{
    using namespace mixer_file;
    std::lock_guard<kit::RecursiveMutex> lock(GetMixerLock());
    WriteText(stream, kFileTag);
    WriteCount(stream, songs_.size());
    for (const auto& [songNumber, song] : songs_)
        song.WriteToStream(stream);
}

void TessalyMixer::TestSerialization()
{
    std::lock_guard<kit::RecursiveMutex> lock(GetMixerLock());
    for (const auto& [songNumber, song] : songs_)
        song.TestSerialization();
}
