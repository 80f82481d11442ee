#pragma once

#include "vell_core/VellEvent.h"

#include <string_view>

namespace vell_core_detail {

// Throws std::invalid_argument unless the event's code is one of codes; used when a
// kind is made from an event held through the base.
void RequireCode(const cmn::VellEvent& event, std::string_view codes, const char* kind);

} // namespace vell_core_detail
