#pragma once

#include "vell_core/ChangeLog.h"

#include <string>

namespace vell_core_detail {

// Fills an empty change log from the file at path, checking every member.
void ReadChangeLog(const std::string& path, CL::ChangeLog& log);

} // namespace vell_core_detail
