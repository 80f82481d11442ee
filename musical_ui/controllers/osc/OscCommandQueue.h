#pragma once

#include "vell_core/Osc.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Interface;

namespace vell::qt {

// The change log's OSC events that were reached while the player did not play: each is
// held with its delay and the song that was current, and sent at the next start only
// if that song is still the one playing. GUI thread only.
class OscCommandQueue {
public:
    using Sender = std::function<void(const CL::Osc& osc, uint32_t delayMs)>;

    // Without a sender nothing is ever sent and the queue keeps its entries.
    void SetSender(Sender sender);
    bool HasSender() const;

    // Sends at once while player plays; otherwise queues the event for the current song
    // (for none when player is null).
    void Enqueue(Interface* player, const CL::Osc& osc, uint32_t delayMs);
    // Takes every entry off in order: sends those of the current song, and those queued
    // without a song when the current song is the show's first; drops the rest.
    void PlayQueued(Interface& player);
    void Clear();
    std::size_t Size() const;

private:
    struct Entry {
        CL::Osc osc;
        uint32_t delayMs = 0;
        std::string songNumber;
    };

    bool BelongsToCurrentSong_(const Entry& entry, Interface& player) const;

    Sender sender_;
    std::vector<Entry> entries_;
};

} // namespace vell::qt
