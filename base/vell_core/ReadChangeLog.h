#pragma once

#include "vell_core/ChangeLog.h"

#include <string>

namespace vell_core_detail {

// Fills an empty change log from the file at path, checking every member.
void ReadChangeLog(const std::string& path, CL::ChangeLog& log);
// The same from the text of a file; fileName names it in every refusal.
void ReadChangeLogText(const std::string& text, const std::string& fileName, CL::ChangeLog& log);

} // namespace vell_core_detail
