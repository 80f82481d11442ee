#pragma once

#include <string>

namespace vell_core_detail {

// Why a path named in a show file may not be used, or empty when it may: it must be
// relative, hold no ".." part and, with links resolved, stay inside the show folder.
std::string ShowFolderPathProblem(const std::string& folder, const std::string& relative);

} // namespace vell_core_detail
