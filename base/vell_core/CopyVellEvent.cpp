/*
 * Copies an event given by its base type into a new object of the type its code calls for, which
 * the caller then owns. The code decides, not the type of the object passed in: a plain
 * cmn::VellEvent with the cut's code comes back as a Cut.
 */
#include "vell_core/CopyVellEvent.h"

#include "vell_core/Caesura.h"
#include "vell_core/Click.h"
#include "vell_core/Cut.h"
#include "vell_core/Fermata.h"
#include "vell_core/Marker.h"
#include "vell_core/Osc.h"
#include "vell_core/Repeat.h"
#include "vell_core/Sfx.h"
#include "vell_core/TempoScale.h"
#include "vell_core/Transpose.h"
#include "vell_core/Vamp.h"

namespace CL {

std::unique_ptr<cmn::VellEvent> CopyVellEvent(const cmn::VellEvent& event)
{
    switch (event.code()) {
    case Vamp::kCode:
        return std::make_unique<Vamp>(event);
    case Repeat::kCode:
        return std::make_unique<Repeat>(event);
    case Cut::kCode:
        return std::make_unique<Cut>(event);
    case Transpose::kCode:
        return std::make_unique<Transpose>(event);
    case TempoScale::kCode:
        return std::make_unique<TempoScale>(event);
    case Marker::kCode:
        return std::make_unique<Marker>(event);
    case Click::kCode:
        return std::make_unique<Click>(event);
    case Fermata::kCode:
        return std::make_unique<Fermata>(event);
    case Caesura::kCode:
        return std::make_unique<Caesura>(event);
    case Osc::kCode:
        return std::make_unique<Osc>(event);
    // Two codes share the Sfx type.
    case Sfx::kCode:
    case Sfx::kAmbientCode:
        return std::make_unique<Sfx>(event);
    default:
        // An unknown code is no error here: the event is copied as a plain cmn::VellEvent.
        return std::make_unique<cmn::VellEvent>(event);
    }
}

} // namespace CL
