#pragma once

#include <string>

namespace vell_download {

// Deletes the show folder's information files and every ".tmp" file at any depth,
// printing what it does. Throws std::filesystem::filesystem_error when that fails.
void RemoveExtraFiles(const std::string& showFolder);

} // namespace vell_download
