#pragma once

#include "vell_core/ChangeLog.h"

#include <string>

namespace vell_core_detail {

// The change log as the text of its file: members in a fixed order, events by kind
// (vamps, repeats, cuts, transpositions, tempo scales, markers, clicks, fermatas,
// caesuras, OSC, sound effects), each in sequence order, numbers in their shortest
// exact form.
std::string ChangeLogText(const CL::ChangeLog& log);

} // namespace vell_core_detail
