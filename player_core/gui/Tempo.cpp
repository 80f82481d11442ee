/*
 * Wraps a tempo element as an event whose text is rebuilt when a meter is set: tempo, space,
 * meter, or the tempo alone for null.
 */
#include "player_core/gui/Tempo.h"

namespace gui {

Tempo::Tempo(const TL::Tempo* element, const TL::Meter* meter)
    : cmn::VellEvent(element->code(), element->tick(), 0), element_(element), meter_(nullptr)
{
    this->meter(meter);
}

void Tempo::meter(const TL::Meter* meter)
{
    meter_ = meter;
    SetText_(meter_ == nullptr ? element_->as_string() : element_->as_string() + " " + meter_->as_string());
}

} // namespace gui
