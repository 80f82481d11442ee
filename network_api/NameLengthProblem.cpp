#include "NameLengthProblem.h"

#include <climits>
#include <filesystem>
#include <unistd.h>

namespace vell::networking {

std::string NameLengthProblem(const std::string& destination)
{
    const std::filesystem::path path(destination);
    const std::string name = path.filename().string();
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
    // A folder that cannot be asked (it does not exist yet) has the usual limit.
    long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = NAME_MAX;
    if (name.size() <= static_cast<size_t>(limit))
        return {};
    return "Cannot store \"" + destination + "\": its name is " + std::to_string(name.size()) +
           " bytes long, more than the " + std::to_string(limit) + " the system allows";
}

} // namespace vell::networking
