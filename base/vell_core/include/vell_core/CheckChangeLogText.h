#pragma once

#include <string>

namespace vell {

// Reads text as the change-log file fileName would be read and keeps nothing, so that
// bytes can be checked before they replace a change log. Throws what reading the file
// throws: std::runtime_error "<fileName>: <member>: <problem>", and
// CL::ChangeLogVersionError for a newer format version.
void CheckChangeLogText(const std::string& text, const std::string& fileName);

} // namespace vell
