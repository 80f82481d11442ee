/*
 * Drives the feed by hand, without threads: each Release runs one pass at the oldest queued tick,
 * or at the present position when none is queued.
 */
#include "harness/HarnessGuiUpdate.h"

#include <mutex>

HarnessGuiUpdate::HarnessGuiUpdate(Player& player)
    : gui::GuiUpdate(player, [this](uint32_t* tick) { return NextTickIndex_(tick); }, Mode::Manual)
{
}

HarnessGuiUpdate::~HarnessGuiUpdate()
{
    Quit();
}

uint32_t HarnessGuiUpdate::Release()
{
    TakeUpdateRequest();
    return RunPass_();
}

bool HarnessGuiUpdate::NextTickIndex_(uint32_t* tick)
{
    std::lock_guard<kit::RecursiveMutex> lock(mutex_);
    if (tickQueue_.empty())
        return false;
    *tick = tickQueue_.front();
    tickQueue_.pop_front();
    return true;
}
