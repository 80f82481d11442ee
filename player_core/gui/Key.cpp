/*
 * Wraps a key element as an event, its text set at construction.
 */
#include "player_core/gui/Key.h"

namespace gui {

Key::Key(const TL::Key* element) : cmn::VellEvent(element->code(), element->tick(), 0), element_(element)
{
    SetText_(element->as_string());
}

} // namespace gui
