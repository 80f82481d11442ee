#include "player_core/gui/FutureStatusFlowControlUpdates.h"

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
    if (present != statuses_.end() && IsCaesuraZero(present->second)) {
        caesuraOverwritten_ = true;
        caesuraOverwrittenTickIndex_ = tick;
    }
    statuses_[tick] = StatusFlowControl(type, count);
}

void FutureStatusFlowControlUpdates::SendUntil(uint32_t tick)
{
    std::vector<StatusFlowControl> toSend;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (lastSentTickIndex_ && tick < *lastSentTickIndex_)
            lastSentTickIndex_ = 0;
        if (caesuraOverwritten_ && tick == caesuraOverwrittenTickIndex_) {
            toSend.emplace_back(kCaesura, 0);
        } else {
            auto first = lastSentTickIndex_ ? statuses_.upper_bound(*lastSentTickIndex_) : statuses_.begin();
            const auto last = statuses_.upper_bound(tick);
            for (auto it = first; it != last; ++it)
                toSend.push_back(it->second);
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
    if (tick == 0)
        return;
    const auto present = statuses_.find(tick);
    if (present != statuses_.end() && IsCaesuraZero(present->second))
        statuses_.erase(present);
}

void FutureStatusFlowControlUpdates::ClearFutureUpdates()
{
    std::lock_guard<std::mutex> lock(mutex_);
    statuses_.clear();
    lastSentTickIndex_.reset();
}

} // namespace gui
