// The caesura handling of the flow control.
#include "player_core/ShowControl.h"

#include <algorithm>

namespace {

const char* const kCaesuraStatus = "Caesura";

} // namespace

void ShowControl::OnCaesuraStop()
{
    // Posted before the seek, so HasPendingCaesura() already answers false while the position
    // returns to the caesura.
    SetCaesuraPost_(true);
    Seek(caesuraTickIndex_);
    ResetGuiUpdate();
}

bool ShowControl::HasPendingCaesura()
{
    FlowLock lock(flowLock_);
    // Pending means the caesura was reached, posted that the stop for it was carried out.
    return caesuraPending_ && !caesuraPosted_;
}

void ShowControl::ResetCaesuraState(uint32_t tick)
{
    FlowLock lock(flowLock_);
    caesuraPending_ = false;
    caesuraPosted_ = false;
    caesuraStack_.clear();
    fermataCanceledCaesura_ = false;
    // A skip mark survives a reset to its own tick: with a skip at 1920, a reset at 1920 keeps it
    // and one at 2400 clears it.
    if (tick != skippedCaesuraTickIndex_)
        caesuraSkipped_ = false;
}

bool ShowControl::HasCaesuraAtTickIndex(uint32_t tick)
{
    FlowLock lock(flowLock_);
    return caesuraCounter_.HasCaesuraAtTickIndex(tick);
}

int ShowControl::GetCaesuraCountdown()
{
    FlowLock lock(flowLock_);
    // -1 means that no caesura is being counted down.
    return caesuraStack_.empty() ? -1 : caesuraStack_.front().GetCountdownAtTickIndex(tickIndex_);
}

uint32_t ShowControl::GetFirstCaesuraStackTickIndex()
{
    FlowLock lock(flowLock_);
    // The stack must not be empty. DetectCaesuraAtTickIndex_() checks that and calls this with
    // flowLock_ held, so the lock has to allow a second acquisition by the same thread.
    return caesuraStack_.front().GetTickIndex();
}

void ShowControl::SetCaesuraPost_(bool posted)
{
    FlowLock lock(flowLock_);
    caesuraPosted_ = posted;
}

// Returns true only on first reaching the front caesura. With one at 1920, tick 1800 just reports
// counts, 1920 marks it pending and fills result_, and 2040 removes it as passed.
bool ShowControl::DetectCaesuraAtTickIndex_(uint32_t tick)
{
    ExpectFlowLockReleased_();
    FlowLock lock(flowLock_);
    if (caesuraStack_.empty())
        return false;
    const uint32_t first = GetFirstCaesuraStackTickIndex();
    if (first == tick) {
        if (caesuraPending_)
            return false; // reached once already and not yet posted
        caesuraPending_ = true;
        caesuraPosted_ = false;
        caesuraTickIndex_ = tick;
        result_.caesuraReached = true;
        lock.unlock();
        SendCounts();
        return true;
    }
    if (first < tick) {
        caesuraStack_.pop_front(); // passed
        caesuraPosted_ = false;
        caesuraPending_ = false;
        return false;
    }
    lock.unlock();
    SendCounts();
    return false;
}

// A caesura at exactly the next event's tick does not stop the advance before it.
bool ShowControl::AdvanceToCaesura(uint32_t to, int64_t next)
{
    // A negative next means no further event. The caller must hold flowLock_. With to at 1080 and
    // next at 1000, a caesura at 960 stops the advance there and one at 1000 does not.
    const uint32_t limit = next >= 0 && next < to ? static_cast<uint32_t>(next) : to;
    if (caesuraStack_.empty() || caesuraPending_ || caesuraStack_.front().GetTickIndex() >= limit)
        return false;
    result_.stopEarly = true;
    result_.tickIndex = caesuraStack_.front().GetTickIndex();
    return true;
}

void ShowControl::ExpireOutOfRangeCaesuras(uint32_t tick)
{
    caesuraStack_.erase(std::remove_if(caesuraStack_.begin(), caesuraStack_.end(),
                                       [tick](const CountdownCaesura& caesura) {
                                           // The second test keeps a caesura lying exactly at tick
                                           // even if the countdown range does not include it. No
                                           // lock is taken here, so the caller must hold
                                           // flowLock_.
                                           return !caesura.WithinCountdownRange(tick) &&
                                               caesura.GetTickIndex() != tick;
                                       }),
                        caesuraStack_.end());
}

bool ShowControl::SendCaesuraCount()
{
    ExpectFlowLockReleased_();
    FlowLock lock(flowLock_);
    if (caesuraSkipped_) {
        if (tickIndex_ == skippedCaesuraTickIndex_) {
            const uint32_t tick = tickIndex_;
            lock.unlock();
            QueueStatus_(kCaesuraStatus, 0, tick);
            return true;
        }
        // Playback has left the skipped tick, so the mark has served its purpose.
        caesuraSkipped_ = false;
    }
    if (caesuraStack_.empty() || caesuraStack_.front().GetTickIndex() != tickIndex_)
        return false;
    CountdownCaesura& front = caesuraStack_.front();
    // The zero count is queued once per caesura, yet the result stays true on later calls, so the
    // loop status does not replace it.
    if (!front.GetZeroCountHasBeenReported()) {
        front.SetZeroCountHasBeenReported();
        const uint32_t tick = front.GetTickIndex();
        lock.unlock();
        QueueStatus_(kCaesuraStatus, 0, tick);
    }
    return true;
}

bool ShowControl::SendCounts()
{
    return SendCaesuraCount();
}
