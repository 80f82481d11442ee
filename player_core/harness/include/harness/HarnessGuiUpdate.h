#pragma once

#include "player_core/gui/GuiUpdate.h"

#include <cstdint>

// The GUI feed of the harness: no threads; the harness makes one pass after each step.
// Its tick source is the ticks the output queued, one per pass.
class HarnessGuiUpdate : public gui::GuiUpdate {
public:
    explicit HarnessGuiUpdate(Player& player);
    ~HarnessGuiUpdate() override;

    using gui::GuiUpdate::GetIsPaused;

    // One full pass of the feed at the next queued tick (through the seek filter);
    // returns the tick reached.
    uint32_t Release();

private:
    bool NextTickIndex_(uint32_t* tick);
};
