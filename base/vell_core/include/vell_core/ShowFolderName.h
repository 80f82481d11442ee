#pragma once

#include <string>

namespace vell {

// The name of a downloaded show's folder under the product's data folder:
// customer "-" show "-" license id, each made safe with ForceAllowed. Both the show
// download and the program, when it opens a downloaded show, use it.
std::string ShowFolderName(const std::string& customer, const std::string& show, const std::string& licenseId);

} // namespace vell
