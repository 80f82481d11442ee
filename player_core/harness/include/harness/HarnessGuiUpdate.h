#pragma once

#include "player_core/gui/GuiUpdate.h"

#include <cstdint>

// The GUI feed of the harness: no threads; the harness makes one pass after each step.
// Its tick source is the ticks the output queued, one per pass.
class HarnessGuiUpdate : public gui::GuiUpdate {
public:
    explicit HarnessGuiUpdate(Player& player);

    // One pass: the next queued tick through the seek filter, then the statuses up to
    // the tick reached, which it returns.
    uint32_t Release();

private:
    bool NextTickIndex_(uint32_t* tick);
};
