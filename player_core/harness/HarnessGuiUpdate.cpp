#include "harness/HarnessGuiUpdate.h"

#include <mutex>

HarnessGuiUpdate::HarnessGuiUpdate(Player& player)
    : gui::GuiUpdate(player, [this](uint32_t* tick) { return NextTickIndex_(tick); })
{
}

uint32_t HarnessGuiUpdate::Release()
{
    TakeUpdateRequest();
    const uint32_t tick = AdvanceToCurrentPosition();
    SendStatusesUntil(tick);
    return tick;
}

bool HarnessGuiUpdate::NextTickIndex_(uint32_t* tick)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (tickQueue_.empty())
        return false;
    *tick = tickQueue_.front();
    tickQueue_.pop_front();
    return true;
}
