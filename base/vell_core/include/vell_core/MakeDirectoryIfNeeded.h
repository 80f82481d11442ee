#pragma once

#include <string>

namespace vell {

// Creates the folder and any missing parents; an existing folder is fine. A path
// that exists as something else, or cannot be made, throws std::runtime_error
// naming the path and the reason.
void MakeDirectoryIfNeeded(const std::string& path);

} // namespace vell
