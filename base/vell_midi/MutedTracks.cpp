/*
 * A set of muted tracks guarded by a mutex and handed out as a copy, so callers can go through it
 * without the lock.
 */
#include "vell_midi/MutedTracks.h"

namespace vell_midi {

void MutedTracks::Replace(const std::map<uint16_t, bool>& muted)
{
    // Built before locking, to keep the time under the lock short.
    std::set<uint16_t> tracks;
    for (const auto& [track, isMuted] : muted) {
        if (isMuted)
            tracks.insert(track);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    tracks_.swap(tracks);
}

void MutedTracks::Mute(uint16_t track)
{
    std::lock_guard<std::mutex> lock(mutex_);
    tracks_.insert(track);
}

void MutedTracks::Unmute(uint16_t track)
{
    std::lock_guard<std::mutex> lock(mutex_);
    tracks_.erase(track);
}

std::set<uint16_t> MutedTracks::Get() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return tracks_;
}

} // namespace vell_midi
