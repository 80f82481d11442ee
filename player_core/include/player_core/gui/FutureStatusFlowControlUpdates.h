#pragma once

#include "player_core/gui/StatusFlowControl.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace gui {

// Flow-control statuses queued for the tick at which the playhead shows them. Each
// operation takes the queue's own mutex; statuses are sent after it is released, so a
// receiver may call back into the queue.
class FutureStatusFlowControlUpdates {
public:
    // Replaces the entry at tick. Replacing a "Caesura" 0 remembers it, so that it is
    // still shown when the playhead stops exactly there.
    void AddFutureStatusFlowControl(const std::string& type, int count, uint32_t tick);
    // Sends the entries up to tick that were not sent yet, in tick order, and removes
    // them; a tick below the last one sent starts again after tick 0. The first send
    // after ClearFutureUpdates includes tick 0: a new song's own status at its start.
    // An entry queued before one that an earlier send showed is removed unsent: it is
    // of a pass that the playhead has left, at a tick it passed over between two sends
    // or at the end of a loop whose jump back it never reached.
    void SendUntil(uint32_t tick);
    // Forgets a replaced "Caesura" 0; removes a "Caesura" 0 queued at a tick other than 0.
    void ClearCaesura(uint32_t tick);
    void ClearFutureUpdates();

private:
    struct Queued_ {
        StatusFlowControl status;
        uint64_t order; // of queueing
    };

    std::mutex mutex_;
    std::map<uint32_t, Queued_> statuses_;
    uint64_t queued_ = 0;
    uint64_t lastSentOrder_ = 0; // the latest queued of the entries sent
    bool caesuraOverwritten_ = false;
    uint32_t caesuraOverwrittenTickIndex_ = 0;
    // None: nothing sent since the queue was cleared.
    std::optional<uint32_t> lastSentTickIndex_;
};

} // namespace gui
