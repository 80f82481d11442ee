/*
 * Passes a status's type and count to the GUI dispatcher.
 */
#include "player_core/gui/StatusFlowControl.h"

#include "vell_core/GuiDispatcher.h"

namespace gui {

void StatusFlowControl::Send() const
{
    notify::guiDispatcher.SendStatusFlowControl(type_, count_);
}

} // namespace gui
