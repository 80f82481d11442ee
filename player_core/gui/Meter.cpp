/*
 * Wraps a meter element as an event, its text set at construction.
 */
#include "player_core/gui/Meter.h"

namespace gui {

Meter::Meter(const TL::Meter* element) : cmn::VellEvent(element->code(), element->tick(), 0), element_(element)
{
    SetText_(element->as_string());
}

} // namespace gui
