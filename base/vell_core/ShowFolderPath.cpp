/*
 * Checks a path from a show file by its text first and then with links resolved on disk, and
 * returns the first problem it meets.
 */
#include "ShowFolderPath.h"

#include <filesystem>

namespace vell_core_detail {

std::string ShowFolderPathProblem(const std::string& folder, const std::string& relative)
{
    namespace fs = std::filesystem;
    if (relative.empty())
        return "must not be empty";
    const fs::path path(relative);
    if (path.is_absolute())
        return "must be relative to the show folder";
    for (const auto& part : path) {
        if (part == "..")
            return "must not hold \"..\"";
    }
    std::error_code error;
    const fs::path base = fs::weakly_canonical(folder.empty() ? fs::path(".") : fs::path(folder), error);
    // The target need not exist yet: links are resolved in the leading parts that do.
    const fs::path target = error ? fs::path() : fs::weakly_canonical(base / path, error);
    if (error)
        return "cannot be resolved: " + error.message();
    // Goes part by part, so a base of /a/show does not admit /a/show2. A target that is the base
    // itself is refused too.
    const auto [baseEnd, targetAt] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    if (baseEnd != base.end() || targetAt == target.end())
        return "leaves the show folder";
    return {};
}

} // namespace vell_core_detail
