/*
 * Holds flow-control statuses until playback reaches their tick, one for each tick, and then sends
 * them to the GUI. Adding numbers each entry; SendUntil picks and erases those up to a tick under
 * the lock and sends them after it. A zero-count caesura that gets replaced at its tick is
 * remembered and sent in its successor's stead until ClearCaesura.
 */
#include "player_core/gui/FutureStatusFlowControlUpdates.h"

#include <algorithm>
#include <vector>

namespace gui {

namespace {

const char* const kCaesura = "Caesura";

bool IsCaesuraZero(const StatusFlowControl& status)
{
    return status.GetType() == kCaesura && status.GetCount() == 0;
}

} // namespace

void FutureStatusFlowControlUpdates::AddFutureStatusFlowControl(const std::string& type, int count, uint32_t tick)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto present = statuses_.find(tick);
    if (present != statuses_.end() && IsCaesuraZero(present->second.status)) {
        caesuraOverwritten_ = true;
        caesuraOverwrittenTickIndex_ = tick;
    }
    statuses_[tick] = Queued_{StatusFlowControl(type, count), ++queued_};
}

void FutureStatusFlowControlUpdates::SendUntil(uint32_t tick)
{
    std::vector<StatusFlowControl> toSend;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (lastSentTickIndex_ && tick < *lastSentTickIndex_)
            lastSentTickIndex_ = 0;
        // Nothing is erased here, so the status that replaced the caesura can still go out once
        // ClearCaesura has dropped the flag.
        if (caesuraOverwritten_ && tick == caesuraOverwrittenTickIndex_) {
            toSend.emplace_back(kCaesura, 0);
        } else {
            auto first = lastSentTickIndex_ ? statuses_.upper_bound(*lastSentTickIndex_) : statuses_.begin();
            const auto last = statuses_.upper_bound(tick);
            const uint64_t shown = lastSentOrder_;
            for (auto it = first; it != last; ++it) {
                // Entries queued before the last one sent are dropped: if 1920 was queued first
                // and 960 second, sending 960 sets the order to 2, and 1920 with order 1 is later
                // erased unsent.
                if (it->second.order <= shown)
                    continue;
                toSend.push_back(it->second.status);
                lastSentOrder_ = std::max(lastSentOrder_, it->second.order);
            }
            if (first != last)
                statuses_.erase(first, last);
            lastSentTickIndex_ = tick;
        }
    }
    for (const StatusFlowControl& status : toSend)
        status.Send();
}

void FutureStatusFlowControlUpdates::ClearCaesura(uint32_t tick)
{
    std::lock_guard<std::mutex> lock(mutex_);
    caesuraOverwritten_ = false;
    // Tick 0 clears the flag alone.
    if (tick == 0)
        return;
    const auto present = statuses_.find(tick);
    if (present != statuses_.end() && IsCaesuraZero(present->second.status))
        statuses_.erase(present);
}

void FutureStatusFlowControlUpdates::ClearFutureUpdates()
{
    std::lock_guard<std::mutex> lock(mutex_);
    statuses_.clear();
    lastSentTickIndex_.reset();
}

} // namespace gui
