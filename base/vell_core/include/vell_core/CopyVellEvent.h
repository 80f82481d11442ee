#pragma once

#include "vell_core/VellEvent.h"

#include <memory>

namespace CL {

// An owning copy of the event as an object of the class of its code (CL::Vamp for
// '@' and so on); an unknown code gives a plain cmn::VellEvent.
std::unique_ptr<cmn::VellEvent> CopyVellEvent(const cmn::VellEvent& event);

} // namespace CL
