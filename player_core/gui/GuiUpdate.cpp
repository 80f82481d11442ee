#include "player_core/gui/GuiUpdate.h"

#include "player_core/Player.h"

namespace gui {

GuiUpdate::GuiUpdate(Player& player, NextTickIndexFunction nextTickIndex)
    : player_(player), nextTickIndex_(std::move(nextTickIndex)), howToPlay_(player.GetUserControls())
{
}

void GuiUpdate::ResetAndSeekToTickIndex(uint32_t tick)
{
    Reset();
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    tickIndex_ = tick;
    howToPlay_.MoveToTickIndex(tick);
    futureStatuses_.SendUntil(tick);
    futureStatuses_.ClearCaesura(0);
    tickQueue_.clear();
    sendAll_ = true;
}

void GuiUpdate::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    tickIndex_ = 0;
    previousTickIndex_ = 0;
    seekForward_ = false;
    seekPending_ = false;
    sendAll_ = false;
    useCurrentPosition_ = false;
    tickQueue_.clear();
}

void GuiUpdate::Seek(uint32_t tick)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    seekPending_ = true;
    sendAll_ = true;
    seekForward_ = tick > tickIndex_;
    previousTickIndex_ = tickIndex_;
    tickIndex_ = tick;
    howToPlay_.MoveToTickIndex(tick);
    futureStatuses_.ClearFutureUpdates();
}

uint32_t GuiUpdate::GetTickIndex()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return tickIndex_;
}

void GuiUpdate::SetData(const CL::SongLog& songLog, const TL::Timeline& timeline, unsigned ticksPerQuarter)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    howToPlay_.Load(songLog, timeline, ticksPerQuarter);
}

void GuiUpdate::AddFutureStatusFlowControl(const std::string& type, int count, uint32_t tick)
{
    futureStatuses_.AddFutureStatusFlowControl(type, count, tick);
}

void GuiUpdate::SendGuiUpdate()
{
    {
        std::lock_guard<std::mutex> lock(updateMutex_);
        updatePending_ = true;
    }
    updateRequested_.notify_one();
}

void GuiUpdate::SendGuiUpdateWithTickIndex(uint32_t tick)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        tickQueue_.push_back(tick);
    }
    SendGuiUpdate();
}

void GuiUpdate::SendGuiUpdateWithoutCaesura(uint32_t tick)
{
    futureStatuses_.ClearCaesura(tick);
    SendGuiUpdateWithTickIndex(tick);
}

void GuiUpdate::UpdateOnce()
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        useCurrentPosition_ = true;
    }
    SendGuiUpdate();
}

bool GuiUpdate::UseCurrentPosition()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const bool use = useCurrentPosition_;
    useCurrentPosition_ = false;
    return use;
}

void GuiUpdate::Pause()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    paused_ = true;
}

void GuiUpdate::Unpause()
{
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (!paused_)
            return;
        paused_ = false;
    }
    // The generator waits on unpaused_ under unpausedMutex_; taking it once orders the
    // change before its wake-up check.
    { std::lock_guard<std::mutex> lock(unpausedMutex_); }
    unpaused_.notify_all();
}

uint32_t GuiUpdate::AdvanceToCurrentPosition()
{
    uint32_t reported = 0;
    if (!nextTickIndex_(&reported))
        return tickIndex_;
    const uint32_t effective = SetTickIndex_(reported);
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    howToPlay_.AdvanceToTickIndex(effective);
    return effective;
}

uint32_t GuiUpdate::SetTickIndex_(uint32_t tick)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!seekPending_) {
        tickIndex_ = tick;
    } else if (seekForward_ ? tick >= tickIndex_ : tick <= previousTickIndex_) {
        seekPending_ = false;
        tickIndex_ = tick;
    }
    return tickIndex_;
}

void GuiUpdate::SendStatusesUntil(uint32_t tick)
{
    futureStatuses_.SendUntil(tick);
}

bool GuiUpdate::TakeUpdateRequest()
{
    std::lock_guard<std::mutex> lock(updateMutex_);
    const bool requested = updatePending_;
    updatePending_ = false;
    return requested;
}

} // namespace gui
