#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>

namespace vell_midi {

// The tracks the mixer has muted, shared by every stream of a show. It has a lock of
// its own because the mixer changes it from threads that hold no lock of the player.
class MutedTracks {
public:
    MutedTracks() = default;
    MutedTracks(const MutedTracks&) = delete;
    MutedTracks& operator=(const MutedTracks&) = delete;

    // The tracks mapped to true become the muted ones.
    void Replace(const std::map<uint16_t, bool>& muted);
    void Mute(uint16_t track);
    void Unmute(uint16_t track);
    std::set<uint16_t> Get() const;

private:
    mutable std::mutex mutex_;
    std::set<uint16_t> tracks_;
};

} // namespace vell_midi
