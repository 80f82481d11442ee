#pragma once

#include "player_core/PlayerOscCallback.h"

#include "vell_core/Osc.h"

#include <cstddef>
#include <list>
#include <mutex>
#include <utility>

// The OSC receiver in place while the show is set up: it keeps the events that
// playback reaches, in order, until the program's receiver takes them over. A product
// without OSC never installs a receiver, so only the latest events are kept: older ones
// would otherwise pile up with every pass over an OSC event for the player's life.
class InitializingOscCallback : public vell::PlayerOscCallback {
public:
    using QueuedEvent = std::pair<CL::Osc, unsigned>;

    static constexpr std::size_t kMaxQueued = 1024;

    // Throws std::runtime_error: nothing can be sent yet.
    void ExecuteEvent(const CL::Osc& event, unsigned delay) override;
    void EnqueueOscEvent(const CL::Osc& event, unsigned delay) override;

    // A copy of the queued events (at most kMaxQueued, the latest) with their delays,
    // in arrival order.
    std::list<QueuedEvent> GetQueue() const;

private:
    mutable std::mutex mutex_;
    std::list<QueuedEvent> queue_;
};
