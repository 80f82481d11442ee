/*
 * Wraps a bars-and-beats element as an event, its text set at construction.
 */
#include "player_core/gui/BarsBeats.h"

namespace gui {

BarsBeats::BarsBeats(const TL::BarsBeats* element)
    : cmn::VellEvent(element->code(), element->tick(), 0), element_(element)
{
    SetText_(element->as_string());
}

} // namespace gui
