#pragma once

#include <string>

namespace vell::networking {

// Relative, and every '/'-separated part a plain file name: a path of a plan entry that
// stays inside the show folder whatever the plan says.
bool IsUsableLocalPath(const std::string& localPath);

} // namespace vell::networking
