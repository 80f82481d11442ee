#pragma once

#include "player_core/gui/GuiUpdate.h"

#include <memory>

// The process-wide GUI feed. Install and remove it only while no other thread uses it
// (the players do so when they are made and destroyed).

// The installed feed; std::logic_error "no GUI feed installed" when there is none.
gui::GuiUpdate& GetGuiUpdate();
// Installs feed (which may be empty: then none is installed) and then destroys the
// feed installed before, if any.
void SetGuiUpdate(std::unique_ptr<gui::GuiUpdate> feed);

namespace gui {

// The installed feed, or null.
GuiUpdate* GetGuiUpdateIfInstalled();
// Removes and destroys the installed feed only when it is feed.
void ResetGuiUpdateIfInstalled(const GuiUpdate* feed);

} // namespace gui
