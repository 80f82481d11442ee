/*
 * Makes sure a folder exists, creating missing parents, and turns each failure into a
 * std::runtime_error that names the path.
 */
#include "vell_core/MakeDirectoryIfNeeded.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace vell {

void MakeDirectoryIfNeeded(const std::string& path)
{
    if (path.empty())
        throw std::runtime_error("Cannot create a folder with an empty path");
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error)
        throw std::runtime_error("Cannot create folder \"" + path + "\": " + error.message());
    // An existing path need not make create_directories report an error, so its type is checked
    // here; the message falls back when error is clear.
    if (!std::filesystem::is_directory(path, error))
        throw std::runtime_error("Cannot create folder \"" + path + "\": " +
                                 (error ? error.message() : std::string("it exists and is not a folder")));
}

} // namespace vell
