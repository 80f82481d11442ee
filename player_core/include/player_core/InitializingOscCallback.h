#pragma once

#include "player_core/PlayerOscCallback.h"

#include "vell_core/Osc.h"

#include <list>
#include <mutex>
#include <utility>

// The OSC receiver in place while the show is set up: it keeps the events that
// playback reaches, in order, until the program's receiver takes them over.
class InitializingOscCallback : public vell::PlayerOscCallback {
public:
    using QueuedEvent = std::pair<CL::Osc, unsigned>;

    // Throws std::runtime_error: nothing can be sent yet.
    void ExecuteEvent(const CL::Osc& event, unsigned delay) override;
    void EnqueueOscEvent(const CL::Osc& event, unsigned delay) override;

    // A copy of the queued events with their delays, in arrival order.
    std::list<QueuedEvent> GetQueue() const;

private:
    mutable std::mutex mutex_;
    std::list<QueuedEvent> queue_;
};
