#pragma once

#include <string>

namespace vell::networking {

// Why a file cannot be stored at destination under its name: "Cannot store "<path>":
// its name is <n> bytes long, more than the <max> the system allows". Empty when the
// name fits the file-name limit of its folder.
std::string NameLengthProblem(const std::string& destination);

} // namespace vell::networking
